#include "engine/render/ScenePass.h"

#include "engine/World.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/ModelAsset.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/Camera.h"
#include "platform/components/ClipPlayer.h"
#include "platform/components/LightSource.h"
#include "platform/components/Model.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

// Light adds up in linear values; the picture holds sRGB. Textures are sampled in linear values
// already (their sRGB format decodes them). The picture is encoded here rather than by an sRGB
// framebuffer: OpenGL ES 3.0 and WebGL 2 always encode into and decode out of one, so the 2D
// passes, which blend in the picture's sRGB values, could not draw over it as they do.
//
// What is the same all over a face is interpolated as the rest is: taken from one corner (flat)
// it comes out the same and costs llvmpipe a little less per pixel, but the sanitizer build's
// leak check then crashes at the end of a run (its tracer faults).
constexpr const char* kCommon = R"(
vec3 toSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
)";

// Directional and ambient light is the same all over a face whose corners share one normal, so
// for such meshes (FLAT_NORMALS: the low-poly creatures, the level's ground) it is summed per
// vertex; smooth meshes (the globe) sum it per pixel. A flat face with no texture and no local
// light is one colour all over (FACE_COLOUR): the vertices work it out to the end. A posed
// creature's faces are flat ones bent at their joints: their light too is summed per vertex
// (FLAT_NORMALS with SKINNED) and interpolated, which shows within a few levels of summing it
// per pixel, on the few faces that bend, at half the cost of a creature's pixels.
//
// A skinned vertex moves with up to four joints: the sum of their skin matrices (each the
// joint's posed model-space transform times its inverse bind matrix) by the vertex's weights.
//
// Whether a model is skinned, textured or lit is built into each variant of the program
// (SKINNED, TEXTURED, LIT) rather than asked of a uniform: a software rasteriser runs both sides
// of a branch on a uniform for every vertex and pixel, and leaves the unwanted one masked off, so
// the level's fences paid for skinning and every pixel of a creature for a texture and for two
// sRGB encodings.
constexpr const char* kVertexShader = R"(
#define MAX_LIGHTS 8
#define MAX_JOINTS 32
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#if SKINNED
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uJoints[MAX_JOINTS];
#endif
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uDirectionalToLight[MAX_LIGHTS];
uniform vec3 uDirectionalColor[MAX_LIGHTS];
uniform vec4 uColor;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vDirect;
out vec4 vFaceColour;
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
#if SKINNED
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)]
              + aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    local = skin * local;
    normal = mat3(skin) * normal;
#endif
    vec4 world = uModel * local;
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * normal;
    vUv = aUv;
    vec3 light = uAmbient;
#if FLAT_NORMALS && LIT
    vec3 n = normalize(vNormal);
    // Surfaces are lit on the side that faces the eye, whatever the winding of the model.
    if (dot(n, uEye - vWorld) < 0.0) {
        n = -n;
    }
    for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i) {
        light += uDirectionalColor[i] * max(dot(n, uDirectionalToLight[i]), 0.0);
    }
#endif
    vDirect = light;
#if FACE_COLOUR && LIT
    vFaceColour = vec4(toSrgb(uColor.rgb * light), uColor.a);
#elif FACE_COLOUR
    vFaceColour = vec4(toSrgb(uColor.rgb), uColor.a);
#else
    vFaceColour = vec4(0.0);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Directional lights light every surface alike; local lights (spot and point) are passed per
// model, only those whose range reaches it. The counts are built into each variant of the
// program (DIRECTIONAL_LIGHTS, LOCAL_LIGHTS), so a pixel runs exactly the lights that reach it,
// in loops the compiler unrolls: a software rasteriser runs a loop of unknown length for
// every pixel at several times the cost. A point light is a spot light whose cone takes
// everything in. Where the light is summed per pixel, what the vertices pass on is the ambient
// light alone, the same at every corner: it is read from its uniform instead.
constexpr const char* kFragmentShader = R"(
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vDirect;
in vec4 vFaceColour;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uDirectionalToLight[MAX_LIGHTS];
uniform vec3 uDirectionalColor[MAX_LIGHTS];
uniform vec4 uLocalPosition[MAX_LIGHTS]; // w: the range
uniform vec3 uLocalDirection[MAX_LIGHTS];
uniform vec3 uLocalColor[MAX_LIGHTS];
uniform vec2 uLocalCone[MAX_LIGHTS];
out vec4 fragColor;
void main() {
#if FACE_COLOUR
    fragColor = vFaceColour;
#else
    vec4 base = uColor;
#if TEXTURED
    base *= texture(uTexture, vUv);
#endif
#if !LIT
    fragColor = vec4(toSrgb(base.rgb), base.a);
#else
#if FLAT_NORMALS
    vec3 light = vDirect;
#else
    vec3 light = uAmbient;
#endif
#if LOCAL_LIGHTS > 0 || !FLAT_NORMALS
    vec3 n = normalize(vNormal);
    // Surfaces are lit on the side that faces the eye, whatever the winding of the model.
    if (dot(n, uEye - vWorld) < 0.0) {
        n = -n;
    }
#endif
#if !FLAT_NORMALS
    for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i) {
        light += uDirectionalColor[i] * max(dot(n, uDirectionalToLight[i]), 0.0);
    }
#endif
#if LOCAL_LIGHTS > 0
    for (int i = 0; i < LOCAL_LIGHTS; ++i) {
        vec3 d = uLocalPosition[i].xyz - vWorld;
        float distance = length(d);
        vec3 toLight = d / max(distance, 1e-4);
        float r = distance / uLocalPosition[i].w;
        float fade = clamp(1.0 - r * r, 0.0, 1.0);
        float along = dot(-toLight, uLocalDirection[i]);
        float reach = fade * fade * smoothstep(uLocalCone[i].x, uLocalCone[i].y, along);
        light += uLocalColor[i] * (max(dot(n, toLight), 0.0) * reach);
    }
#endif
    fragColor = vec4(toSrgb(base.rgb * light), base.a);
#endif
#endif
}
)";

// A scene with no ambient light of its own keeps its shadowed sides this bright.
constexpr float kDefaultAmbient = 0.25f;

// A posed model may reach past the bounds of its rest pose (a limb stretched out, a tail raised):
// what is left out of the view is judged by its box grown on every side by its rest pose's
// radius times this.
constexpr float kPosedReach = 1.0f;

// The six planes that bound the view of `viewProjection` (left, right, bottom, top, near, far),
// as (a, b, c, d) with a point p inside when a p.x + b p.y + c p.z + d >= 0 for all six; each
// scaled to a unit normal, so that the sum is a distance.
struct Frustum {
    float planes[6][4];
};

Frustum frustumOf(const Matrix4x4& vp) {
    Frustum f{};
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        float* p = f.planes[i];
        for (int c = 0; c < 4; ++c) {
            p[c] = vp.m[3][c] + sign * vp.m[row][c];
        }
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (length > 0) {
            for (int c = 0; c < 4; ++c) {
                p[c] /= length;
            }
        }
    }
    return f;
}

// True when the box from `lo` to `hi` in the space of `m` lies wholly outside one of the
// frustum's planes, so nothing of it shows: the box's centre is farther behind the plane than
// the box reaches towards it.
bool outside(const Frustum& f, const Matrix4x4& m, Vector3 lo, Vector3 hi) {
    const Vector3 center = m.multiplyPoint((lo + hi) * 0.5f);
    const Vector3 half = (hi - lo) * 0.5f;
    const Vector3 axes[3] = {Vector3{m.m[0][0], m.m[1][0], m.m[2][0]} * half.x,
                             Vector3{m.m[0][1], m.m[1][1], m.m[2][1]} * half.y,
                             Vector3{m.m[0][2], m.m[1][2], m.m[2][2]} * half.z};
    for (const auto& p : f.planes) {
        float reach = 0;
        for (const Vector3& a : axes) {
            reach += std::abs(p[0] * a.x + p[1] * a.y + p[2] * a.z);
        }
        if (p[0] * center.x + p[1] * center.y + p[2] * center.z + p[3] < -reach) {
            return true;
        }
    }
    return false;
}

// True when the three corners of every triangle share one normal.
bool hasFlatNormals(const MeshData& mesh) {
    const auto& v = mesh.vertices;
    const auto& idx = mesh.indices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        if (idx[t] >= v.size() || idx[t + 1] >= v.size() || idx[t + 2] >= v.size()) {
            return false;
        }
        const float* a = v[idx[t]].normal;
        for (std::size_t k = 1; k < 3; ++k) {
            const float* b = v[idx[t + k]].normal;
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

ScenePass::ScenePass() = default;
ScenePass::~ScenePass() = default;

bool ScenePass::prepare(const GlContext& context, std::string& error) {
    header_ = context.shaderHeader();
    rasteriseFirstModelEarly_ = context.description().starts_with("llvmpipe");
    // The variants that take every path of the shaders are built now, so a shader that does not
    // build fails the start.
    const struct {
        Shading shading;
        unsigned features;
    } common[] = {{Shading::PerPixel, kSkinned | kTextured | kLit},
                  {Shading::PerPixel, kTextured},
                  {Shading::FaceLight, kTextured | kLit},
                  {Shading::FaceColour, kLit},
                  {Shading::FaceColour, 0}};
    for (const auto& c : common) {
        if (variant(1, 0, c.shading, c.features, &error) == nullptr) {
            return false;
        }
    }
    return true;
}

ScenePass::Variant* ScenePass::variant(int directional, int local, Shading shading,
                                       unsigned features, std::string* error) {
    std::unique_ptr<Variant>& slot =
        variants_[static_cast<int>(shading)][directional][local][features];
    if (slot) {
        return slot.get();
    }
    auto v = std::make_unique<Variant>();
    auto flag = [](bool on) { return on ? "1" : "0"; };
    const std::string defines = "#define DIRECTIONAL_LIGHTS " + std::to_string(directional) +
                                "\n#define LOCAL_LIGHTS " + std::to_string(local) +
                                "\n#define FLAT_NORMALS " + flag(shading != Shading::PerPixel) +
                                "\n#define FACE_COLOUR " + flag(shading == Shading::FaceColour) +
                                "\n#define SKINNED " + flag((features & kSkinned) != 0) +
                                "\n#define TEXTURED " + flag((features & kTextured) != 0) +
                                "\n#define LIT " + flag((features & kLit) != 0) + "\n" + kCommon;
    const std::string vertex = defines + kVertexShader;
    const std::string fragment = defines + kFragmentShader;
    std::string why;
    if (!v->program.build(header_, vertex, fragment, why)) {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    }
    const ShaderProgram& p = v->program;
    Uniforms& u = v->u;
    u.model = p.uniform("uModel");
    u.normalMatrix = p.uniform("uNormalMatrix");
    u.viewProjection = p.uniform("uViewProjection");
    u.color = p.uniform("uColor");
    u.texture = p.uniform("uTexture");
    u.eye = p.uniform("uEye");
    u.ambient = p.uniform("uAmbient");
    u.directionalToLight = p.uniform("uDirectionalToLight");
    u.directionalColor = p.uniform("uDirectionalColor");
    u.localPosition = p.uniform("uLocalPosition");
    u.localDirection = p.uniform("uLocalDirection");
    u.localColor = p.uniform("uLocalColor");
    u.localCone = p.uniform("uLocalCone");
    u.joints = p.uniform("uJoints");
    slot = std::move(v);
    return slot.get();
}

Matrix4x4 ScenePass::viewProjection(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    const Matrix4x4 view = Matrix4x4::trs(t.position(), t.rotation(), Vector3::one()).inverse();
    const float n = std::max(camera.nearClip, 1e-4f);
    const float f = std::max(camera.farClip, n * 1.001f);
    const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 3.14159265f / 180.0f;
    const float k = 1.0f / std::tan(fov * 0.5f);
    // The camera looks along +Z; OpenGL's clip space looks along -Z, so z is flipped in here.
    Matrix4x4 p;
    p.m[0][0] = k / std::max(aspect, 1e-4f);
    p.m[1][1] = k;
    p.m[2][2] = (f + n) / (f - n);
    p.m[2][3] = -2.0f * f * n / (f - n);
    p.m[3][2] = 1.0f;
    p.m[3][3] = 0.0f;
    return p * view;
}

const ScenePass::GpuModel& ScenePass::gpuModel(const ModelAsset& model) {
    auto [it, inserted] = models_.try_emplace(&model);
    GpuModel& gpu = it->second;
    if (inserted) {
        Vector3 lo{1e30f, 1e30f, 1e30f};
        Vector3 hi{-1e30f, -1e30f, -1e30f};
        for (const ModelPart& part : model.parts) {
            gpu.parts.push_back({std::make_unique<MeshBuffer>(part.mesh), part.baseColor,
                                 part.texture.get(), hasFlatNormals(part.mesh),
                                 meshClosure(part.mesh)});
            for (const MeshVertex& v : part.mesh.vertices) {
                lo = {std::min(lo.x, v.position[0]), std::min(lo.y, v.position[1]),
                      std::min(lo.z, v.position[2])};
                hi = {std::max(hi.x, v.position[0]), std::max(hi.y, v.position[1]),
                      std::max(hi.z, v.position[2])};
            }
        }
        if (lo.x <= hi.x) {
            gpu.lo = lo;
            gpu.hi = hi;
            gpu.center = (lo + hi) * 0.5f;
            gpu.radius = (hi - lo).magnitude() * 0.5f;
        }
    }
    return gpu;
}

void ScenePass::gatherLights(World& world) {
    directionalCount_ = 0;
    localLights_.clear();
    bool anyAmbient = false;
    float ambient[3] = {0, 0, 0};
    world.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) {
            return true;
        }
        for (Component& c : o.components()) {
            auto* light = dynamic_cast<LightSource*>(&c);
            if (light == nullptr || !light->enabled()) {
                continue;
            }
            const LinearColor rgb = light->color * light->intensity;
            if (light->kind == LightKind::Ambient) {
                anyAmbient = true;
                ambient[0] += rgb.r;
                ambient[1] += rgb.g;
                ambient[2] += rgb.b;
                continue;
            }
            if (directionalCount_ + static_cast<int>(localLights_.size()) >= kMaxLights) {
                continue;
            }
            const Vector3 d = o.transform().forward();
            if (light->kind == LightKind::Directional) {
                const int i = directionalCount_++;
                float* to = directionalToLight_ + i * 3;
                to[0] = -d.x, to[1] = -d.y, to[2] = -d.z;
                float* col = directionalColor_ + i * 3;
                col[0] = rgb.r, col[1] = rgb.g, col[2] = rgb.b;
                continue;
            }
            LocalLight l;
            const Vector3 p = o.transform().position();
            l.position[0] = p.x, l.position[1] = p.y, l.position[2] = p.z;
            l.position[3] = std::max(light->range, 1e-3f);
            l.direction[0] = d.x, l.direction[1] = d.y, l.direction[2] = d.z;
            l.color[0] = rgb.r, l.color[1] = rgb.g, l.color[2] = rgb.b;
            if (light->kind == LightKind::Spot) {
                const float half =
                    std::clamp(light->spotAngle, 0.1f, 179.0f) * 0.5f * 3.14159265f / 180.0f;
                const float soft = std::clamp(light->spotSoftness, 0.0f, 1.0f);
                l.cone[0] = std::cos(half);
                l.cone[1] = std::cos(half * (1.0f - soft));
            } else {
                // Every direction is past both edges: the cone takes in everything.
                l.cone[0] = -3.0f;
                l.cone[1] = -2.0f;
            }
            localLights_.push_back(l);
        }
        return true;
    });
    for (int k = 0; k < 3; ++k) {
        ambient_[k] = anyAmbient ? ambient[k] : kDefaultAmbient;
    }
}

int ScenePass::packLocalLightsReaching(Vector3 center, float radius) {
    int n = 0;
    for (const LocalLight& l : localLights_) {
        const Vector3 toCenter = center - Vector3{l.position[0], l.position[1], l.position[2]};
        if (toCenter.magnitude() >= l.position[3] + radius) {
            continue; // past the light's range: it adds nothing to this model
        }
        std::copy_n(l.position, 4, localPosition_ + n * 4);
        std::copy_n(l.direction, 3, localDirection_ + n * 3);
        std::copy_n(l.color, 3, localColor_ + n * 3);
        std::copy_n(l.cone, 2, localCone_ + n * 2);
        ++n;
    }
    return n;
}

ScenePass::Variant* ScenePass::use(int local, Shading shading, unsigned features,
                                   const FrameUniforms& f) {
    Variant* v = variant(directionalCount_, local, shading, features, nullptr);
    if (v == nullptr) {
        return nullptr;
    }
    if (v != current_) {
        v->program.use();
        current_ = v;
    }
    const Uniforms& u = v->u;
    if (v->frame != frameSerial_) {
        // What is the same for every model, set once a frame in each variant used.
        v->frame = frameSerial_;
        ShaderProgram::set(u.viewProjection, f.viewProjection);
        ShaderProgram::set(u.eye, f.eye);
        glUniform3fv(u.ambient, 1, ambient_);
        if (directionalCount_ > 0) {
            glUniform3fv(u.directionalToLight, directionalCount_, directionalToLight_);
            glUniform3fv(u.directionalColor, directionalCount_, directionalColor_);
        }
        ShaderProgram::set(u.texture, 0);
    }
    if (v->model != modelSerial_) {
        // What is the same for every part of the model being drawn.
        v->model = modelSerial_;
        ShaderProgram::set(u.model, *f.model);
        ShaderProgram::set(u.normalMatrix, *f.normalMatrix);
        if ((features & kSkinned) != 0) {
            glUniformMatrix4fv(u.joints, f.joints, GL_FALSE, jointData_);
        }
        if (local > 0) {
            glUniform4fv(u.localPosition, local, localPosition_);
            glUniform3fv(u.localDirection, local, localDirection_);
            glUniform3fv(u.localColor, local, localColor_);
            glUniform2fv(u.localCone, local, localCone_);
        }
    }
    return v;
}

void ScenePass::cullHiddenFaces(MeshClosure closure, bool mirrored) {
    if (closure != MeshClosure::Open && mirrored) {
        closure = closure == MeshClosure::Outward ? MeshClosure::Inward : MeshClosure::Outward;
    }
    if (closure == culling_) {
        return;
    }
    if (closure == MeshClosure::Open) {
        glDisable(GL_CULL_FACE);
    } else {
        if (culling_ == MeshClosure::Open) {
            glEnable(GL_CULL_FACE);
        }
        // Seen by the camera, X is right and Y up as in the picture, and the eye looks along +Z:
        // a face whose cross product points back at the eye (towards -Z) winds clockwise.
        glFrontFace(closure == MeshClosure::Outward ? GL_CW : GL_CCW);
    }
    culling_ = closure;
}

bool ScenePass::pose(SceneObject& object, const ModelAsset& model) {
    const Skeleton& skeleton = model.skeleton;
    if (skeleton.empty() || skeleton.joints.size() > kMaxJoints) {
        return false;
    }
    AnimationPlayhead head;
    if (const auto* machine = object.getComponent<AnimationStateMachine>()) {
        head = machine->playhead();
    } else if (const auto* player = object.getComponent<ClipPlayer>()) {
        // The legacy player's clip, by name, looping at the model's own length.
        const ClipState* playing = player->playing();
        head.clip = playing ? model.findClip(playing->name) : -1;
        if (head.clip >= 0) {
            const float length = model.clips[static_cast<std::size_t>(head.clip)].duration;
            head.time = length > 0 ? std::fmod(playing->time, length) : 0.0f;
        }
    } else {
        return false;
    }
    const auto clips = static_cast<int>(model.clips.size());
    if (head.clip < 0 || head.clip >= clips) {
        return false;
    }
    // Buffers grow to the largest skeleton seen, once; every later frame reuses them.
    for (Pose* p : {&shown_, &from_, &blended_}) {
        p->resize(skeleton);
    }
    if (world_.size() < skeleton.joints.size()) {
        world_.resize(skeleton.joints.size());
        skin_.resize(skeleton.joints.size());
    }
    sampleClip(skeleton, model.clips[static_cast<std::size_t>(head.clip)], head.time, shown_);
    const Pose* pose = &shown_;
    if (head.fromClip >= 0 && head.fromClip < clips && head.weight < 1.0f) {
        sampleClip(skeleton, model.clips[static_cast<std::size_t>(head.fromClip)], head.fromTime,
                   from_);
        blendPoses(from_, shown_, head.weight, blended_);
        pose = &blended_;
    }
    const std::size_t n = skeleton.joints.size();
    skinMatrices(skeleton, *pose, std::span(world_.data(), n), std::span(skin_.data(), n));
    // Column-major for GL.
    for (std::size_t j = 0; j < n; ++j) {
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                jointData_[j * 16 + static_cast<std::size_t>(c * 4 + r)] = skin_[j].m[r][c];
            }
        }
    }
    return true;
}

void ScenePass::draw(RenderFrame& frame) {
    World& world = frame.world;
    stats_ = {};
    Camera* camera = world.services().cameras().main();
    const LinearColor sky = camera ? camera->background : LinearColor::black();
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClearDepthf(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera == nullptr) {
        return;
    }
    gatherLights(world);
    const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    const Matrix4x4 vp = viewProjection(*camera, aspect);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    culling_ = MeshClosure::Open;
    glDisable(GL_BLEND);
    ++frameSerial_;
    current_ = nullptr;
    FrameUniforms frameUniforms{vp, camera->transform().position()};
    const Frustum frustum = frustumOf(vp);

    ResourceStore& resources = world.services().resources();
    bool flushed = false;
    world.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) {
            return true;
        }
        auto* model = o.getComponent<Model>();
        if (model == nullptr || !model->enabled() || model->model.empty()) {
            return true;
        }
        std::shared_ptr<const ModelAsset> asset = resources.load<ModelAsset>(model->model);
        if (!asset) {
            return true;
        }
        std::shared_ptr<const Texture2D> override;
        if (!model->texture.empty()) {
            override = resources.load<Texture2D>(model->texture);
        }
        const Matrix4x4 m = o.transform().localToWorld();
        const GpuModel& gpu = gpuModel(*asset);
        // The bounding sphere in the world: its centre moved, its radius grown by the largest
        // scale of the model's axes.
        const float scale = std::max({Vector3{m.m[0][0], m.m[1][0], m.m[2][0]}.magnitude(),
                                      Vector3{m.m[0][1], m.m[1][1], m.m[2][1]}.magnitude(),
                                      Vector3{m.m[0][2], m.m[1][2], m.m[2][2]}.magnitude()});
        const Vector3 center = m.multiplyPoint(gpu.center);
        const float radius = gpu.radius * scale;
        // A model wholly outside the view is neither posed nor sent to the GPU, which would
        // transform every vertex of it only to clip every triangle away.
        const float grow = asset->skeleton.empty() ? 0.0f : gpu.radius * kPosedReach;
        if (outside(frustum, m, gpu.lo - Vector3{grow, grow, grow},
                    gpu.hi + Vector3{grow, grow, grow})) {
            ++stats_.culled;
            return true;
        }
        ++stats_.models;
        int local = 0;
        if (model->lit) {
            local = packLocalLightsReaching(center, radius);
        }
        const Matrix4x4 normalMatrix = m.normalMatrix();
        // A model scaled by a negative factor along an odd number of axes is its mirror image:
        // its faces wind the other way round on the screen.
        const bool mirrored = m.determinant() < 0;
        ++modelSerial_;
        frameUniforms.model = &m;
        frameUniforms.normalMatrix = &normalMatrix;
        frameUniforms.joints =
            pose(o, *asset) ? static_cast<int>(asset->skeleton.joints.size()) : 0;
        for (const GpuPart& part : gpu.parts) {
            const Texture2D* tex = override ? override.get() : part.texture;
            // A posed face bends with its joints, its corners' normals a little apart: its light
            // is interpolated, and coloured per pixel.
            const bool posed = frameUniforms.joints > 0;
            const Shading shading = !part.flatNormals                      ? Shading::PerPixel
                                    : posed || local > 0 || tex != nullptr ? Shading::FaceLight
                                                                           : Shading::FaceColour;
            const unsigned features = (posed ? kSkinned : 0u) | (tex != nullptr ? kTextured : 0u) |
                                      (model->lit ? kLit : 0u);
            Variant* v = use(local, shading, features, frameUniforms);
            if (v == nullptr) {
                continue;
            }
            cullHiddenFaces(part.closure, mirrored);
            const LinearColor c = part.baseColor * model->tint;
            ShaderProgram::set(v->u.color, c.r, c.g, c.b, c.a);
            if (tex != nullptr) {
                frame.textures.get(*tex, TextureWrap::Repeat, TexelDecode::SrgbToLinear).bind(0);
            }
            part.mesh->draw();
            ++stats_.drawCalls;
        }
        if (rasteriseFirstModelEarly_ && !flushed && stats_.drawCalls > 0) {
            glFlush();
            flushed = true;
        }
        return true;
    });
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

} // namespace wb
