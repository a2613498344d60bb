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

// A skinned vertex moves with up to four joints: the sum of their skin matrices (each the
// joint's posed model-space transform times its inverse bind matrix) by the vertex's weights.
constexpr const char* kVertexShader = R"(
#define MAX_JOINTS 32
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform int uSkinned;
uniform mat4 uJoints[MAX_JOINTS];
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    if (uSkinned != 0) {
        mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)]
                  + aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
        local = skin * local;
        normal = mat3(skin) * normal;
    }
    vec4 world = uModel * local;
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * normal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Light kinds in uLightPosition.w: 0 directional, 1 spot, 2 point.
constexpr const char* kFragmentShader = R"(
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[MAX_LIGHTS];
uniform vec4 uLightDirection[MAX_LIGHTS];
uniform vec4 uLightColor[MAX_LIGHTS];
uniform vec2 uLightCone[MAX_LIGHTS];
out vec4 fragColor;
// Light adds up in linear values; images and the picture hold sRGB.
vec3 toLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec3 toSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
    vec4 image = texture(uTexture, vUv);
    vec4 base = uColor * vec4(toLinear(image.rgb), image.a);
    if (uLit == 0) {
        fragColor = vec4(toSrgb(base.rgb), base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    // Surfaces are lit on the side that faces the eye, whatever the winding of the model.
    if (dot(n, uEye - vWorld) < 0.0) {
        n = -n;
    }
    vec3 light = uAmbient;
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= uLightCount) {
            break;
        }
        vec3 toLight;
        float reach = 1.0;
        if (uLightPosition[i].w < 0.5) {
            toLight = -uLightDirection[i].xyz;
        } else {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float distance = length(d);
            toLight = d / max(distance, 1e-4);
            float r = distance / uLightDirection[i].w;
            float fade = clamp(1.0 - r * r, 0.0, 1.0);
            reach = fade * fade;
            if (uLightPosition[i].w < 1.5) {
                float along = dot(-toLight, uLightDirection[i].xyz);
                reach *= smoothstep(uLightCone[i].x, uLightCone[i].y, along);
            }
        }
        light += uLightColor[i].rgb * (max(dot(n, toLight), 0.0) * reach);
    }
    fragColor = vec4(toSrgb(base.rgb * light), base.a);
}
)";

// A scene with no ambient light of its own keeps its shadowed sides this bright.
constexpr float kDefaultAmbient = 0.25f;

Matrix4x4 transposed(const Matrix4x4& m) {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            t.m[r][c] = m.m[c][r];
        }
    }
    return t;
}

} // namespace

ScenePass::ScenePass() = default;
ScenePass::~ScenePass() = default;

bool ScenePass::prepare(const GlContext& context, std::string& error) {
    if (!program_.build(context.shaderHeader(), kVertexShader, kFragmentShader, error)) {
        return false;
    }
    u_.model = program_.uniform("uModel");
    u_.normalMatrix = program_.uniform("uNormalMatrix");
    u_.viewProjection = program_.uniform("uViewProjection");
    u_.color = program_.uniform("uColor");
    u_.texture = program_.uniform("uTexture");
    u_.lit = program_.uniform("uLit");
    u_.eye = program_.uniform("uEye");
    u_.ambient = program_.uniform("uAmbient");
    u_.lightCount = program_.uniform("uLightCount");
    u_.lightPosition = program_.uniform("uLightPosition");
    u_.lightDirection = program_.uniform("uLightDirection");
    u_.lightColor = program_.uniform("uLightColor");
    u_.lightCone = program_.uniform("uLightCone");
    u_.skinned = program_.uniform("uSkinned");
    u_.joints = program_.uniform("uJoints");
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_.upload(1, 1, white);
    return true;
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

const std::vector<ScenePass::GpuPart>& ScenePass::partsOf(const ModelAsset& model) {
    auto [it, inserted] = models_.try_emplace(&model);
    if (inserted) {
        for (const ModelPart& part : model.parts) {
            it->second.push_back(
                {std::make_unique<MeshBuffer>(part.mesh), part.baseColor, part.texture.get()});
        }
    }
    return it->second;
}

void ScenePass::gatherLights(World& world) {
    lightCount_ = 0;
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
            const Color rgb = light->color * light->intensity;
            if (light->kind == LightKind::Ambient) {
                anyAmbient = true;
                ambient[0] += rgb.r;
                ambient[1] += rgb.g;
                ambient[2] += rgb.b;
                continue;
            }
            if (lightCount_ >= kMaxLights) {
                continue;
            }
            const int i = lightCount_++;
            const Vector3 p = o.transform().position();
            const Vector3 d = o.transform().forward();
            const float kind = light->kind == LightKind::Directional ? 0.0f
                               : light->kind == LightKind::Spot      ? 1.0f
                                                                     : 2.0f;
            const float half =
                std::clamp(light->spotAngle, 0.1f, 179.0f) * 0.5f * 3.14159265f / 180.0f;
            const float soft = std::clamp(light->spotSoftness, 0.0f, 1.0f);
            float* pos = lightPosition_ + i * 4;
            pos[0] = p.x, pos[1] = p.y, pos[2] = p.z, pos[3] = kind;
            float* dir = lightDirection_ + i * 4;
            dir[0] = d.x, dir[1] = d.y, dir[2] = d.z, dir[3] = std::max(light->range, 1e-3f);
            float* col = lightColor_ + i * 4;
            col[0] = rgb.r, col[1] = rgb.g, col[2] = rgb.b, col[3] = 1.0f;
            lightCone_[i * 2] = std::cos(half);
            lightCone_[i * 2 + 1] = std::cos(half * (1.0f - soft));
        }
        return true;
    });
    for (int k = 0; k < 3; ++k) {
        ambient_[k] = anyAmbient ? ambient[k] : kDefaultAmbient;
    }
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
    Camera* camera = world.services().cameras().main();
    const Color sky = camera ? camera->background : Color::black();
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
    glDisable(GL_BLEND);
    program_.use();
    ShaderProgram::set(u_.viewProjection, vp);
    ShaderProgram::set(u_.eye, camera->transform().position());
    glUniform3fv(u_.ambient, 1, ambient_);
    ShaderProgram::set(u_.lightCount, lightCount_);
    glUniform4fv(u_.lightPosition, kMaxLights, lightPosition_);
    glUniform4fv(u_.lightDirection, kMaxLights, lightDirection_);
    glUniform4fv(u_.lightColor, kMaxLights, lightColor_);
    glUniform2fv(u_.lightCone, kMaxLights, lightCone_);
    ShaderProgram::set(u_.texture, 0);

    ResourceStore& resources = world.services().resources();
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
        const bool posed = pose(o, *asset);
        ShaderProgram::set(u_.skinned, posed ? 1 : 0);
        if (posed) {
            glUniformMatrix4fv(u_.joints, static_cast<GLsizei>(asset->skeleton.joints.size()),
                               GL_FALSE, jointData_);
        }
        const Matrix4x4 m = o.transform().localToWorld();
        ShaderProgram::set(u_.model, m);
        ShaderProgram::set(u_.normalMatrix, transposed(m.inverse()));
        ShaderProgram::set(u_.lit, model->lit ? 1 : 0);
        for (const GpuPart& part : partsOf(*asset)) {
            const Color c = part.baseColor * model->tint;
            ShaderProgram::set(u_.color, c.r, c.g, c.b, c.a);
            const Texture2D* tex = override ? override.get() : part.texture;
            if (tex != nullptr) {
                frame.textures.get(*tex, TextureWrap::Repeat).bind(0);
            } else {
                white_.bind(0);
            }
            part.mesh->draw();
        }
        return true;
    });
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

} // namespace wb
