#pragma once
// Draws the 3D scene from the main camera: clears to the camera's background, then every
// active Model, depth-tested and lit by the scene's active lights (up to kMaxLights of them,
// in scene order, besides ambient ones) with Lambert shading. A spot or point light lights only
// the models its range reaches (by their bounding spheres), so pixels of the others skip it.
// Shading runs on linear values (the models' colours, tints and lights; textures are uploaded in
// an sRGB format, so the sampler decodes them) and the picture is written in sRGB; the camera's
// background is taken as it is. Models' GPU copies are made on first sight and kept. Without a main
// camera the picture is black. Of a part that wraps its volume all round (`MeshClosure`), only the
// faces turned towards the eye are drawn: the others lie behind them. A model whose bounding
// box lies wholly outside the camera's view is left out before it is posed or drawn.
//
// A skinned model on an object with an animation state machine is drawn in the pose of the
// machine's playhead (on an object with a clip player instead, in its playing clip's pose): its
// clip sampled at its time (blended under the clip it fades from), the skin matrices sent to the
// vertex shader, which moves each vertex by its joints. Poses are sampled only here, for a frame
// that is drawn, into buffers that grow once to the largest skeleton (at most kMaxJoints joints; a
// larger one keeps its rest pose).

#include "engine/animation/Pose.h"
#include "engine/render/MeshBuffer.h"
#include "engine/render/MeshClosure.h"
#include "engine/render/ShaderProgram.h"
#include "platform/math/LinearColor.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace wb {

class Camera;
class GlContext;
class ModelAsset;
class SceneObject;
class Texture2D;
class World;
struct RenderFrame;

class ScenePass {
public:
    static constexpr int kMaxLights = 8;
    static constexpr std::size_t kMaxJoints = 32;

    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool prepare(const GlContext& context, std::string& error);
    void draw(RenderFrame& frame);

    // What the last frame drew: the models in view, those left out as wholly outside it, and
    // the draw calls made.
    struct FrameStats {
        int models = 0;
        int culled = 0;
        int drawCalls = 0;
    };
    const FrameStats& lastFrame() const { return stats_; }

    // The matrix from world space to clip space of `camera` for a picture of `aspect`
    // (width / height); tests project points with it.
    static Matrix4x4 viewProjection(const Camera& camera, float aspect);

private:
    struct GpuPart {
        std::unique_ptr<MeshBuffer> mesh;
        LinearColor baseColor;
        const Texture2D* texture = nullptr;
        bool flatNormals = false; // every triangle's corners share one normal
        MeshClosure closure = MeshClosure::Open;
    };
    struct GpuModel {
        std::vector<GpuPart> parts;
        // The bounding box and sphere of every part, in the model's space.
        Vector3 lo, hi;
        Vector3 center;
        float radius = 0;
    };
    struct Uniforms {
        int model = -1, normalMatrix = -1, viewProjection = -1;
        int color = -1, texture = -1, eye = -1, ambient = -1;
        int directionalToLight = -1, directionalColor = -1;
        int localPosition = -1, localDirection = -1, localColor = -1, localCone = -1;
        int joints = -1;
    };
    // Where the light is summed: per pixel; per vertex for directional light on faces with one
    // normal (and on such faces posed); per vertex to the final colour on such faces without
    // texture or local light.
    enum class Shading { PerPixel, FaceLight, FaceColour };
    // What else a variant is built for: a posed skin, a texture, light (else the colour as it is).
    enum Feature : unsigned { kSkinned = 1, kTextured = 2, kLit = 4, kFeatureCombinations = 8 };
    // The program built for one shading, set of features and count of directional and of local
    // lights.
    struct Variant {
        ShaderProgram program;
        Uniforms u;
        std::uint64_t frame = 0; // the frame its per-frame uniforms were set for
        std::uint64_t model = 0; // the model its per-model uniforms were set for
    };
    struct FrameUniforms {
        Matrix4x4 viewProjection;
        Vector3 eye;
        // The model being drawn.
        const Matrix4x4* model = nullptr;
        const Matrix4x4* normalMatrix = nullptr;
        int joints = 0; // of its pose in jointData_; 0: its rest pose
    };
    // A spot or point light, packed as the shader takes it.
    struct LocalLight {
        float position[4]; // w: the range
        float direction[3];
        float color[3];
        float cone[2];
    };

    const GpuModel& gpuModel(const ModelAsset& model);
    void gatherLights(World& world);
    // Fills jointData_ with the object's pose of `model`; false: draw it in its rest pose.
    bool pose(SceneObject& object, const ModelAsset& model);
    // Packs this frame's local lights that reach the sphere for the shader; their count.
    int packLocalLightsReaching(Vector3 center, float radius);
    // The variant for this frame's directional lights and `local` local lights, built on first
    // use, in use and its uniforms set; none when it does not build.
    Variant* variant(int directional, int local, Shading shading, unsigned features,
                     std::string* error);
    Variant* use(int local, Shading shading, unsigned features, const FrameUniforms& frame);
    // Leaves out the faces of a closed part that are turned away from the eye; draws every
    // face of an open one.
    void cullHiddenFaces(MeshClosure closure, bool mirrored);

    std::string header_;
    // llvmpipe bins a frame's draws on this thread and rasterises them on threads of its own
    // only once they are flushed, which the resolve does: flushed after the first model drawn
    // (in a level, its ground: most of the picture's pixels), its threads fill those pixels
    // while this one transforms and bins the rest. Only there: a GPU that draws in tiles would
    // write its multisampled tiles out at a flush and read them back for the next draw.
    bool rasteriseFirstModelEarly_ = false;
    // By shading, directional count, local count, features.
    std::unique_ptr<Variant> variants_[3][kMaxLights + 1][kMaxLights + 1][kFeatureCombinations];
    Variant* current_ = nullptr;
    // The face culling set for the part drawn last: Open for none.
    MeshClosure culling_ = MeshClosure::Open;
    FrameStats stats_;
    std::uint64_t frameSerial_ = 0;
    std::uint64_t modelSerial_ = 0;
    std::unordered_map<const ModelAsset*, GpuModel> models_;
    // This frame's lights.
    float ambient_[3] = {0, 0, 0};
    int directionalCount_ = 0;
    float directionalToLight_[kMaxLights * 3] = {};
    float directionalColor_[kMaxLights * 3] = {};
    std::vector<LocalLight> localLights_;
    // The local lights of the model being drawn.
    float localPosition_[kMaxLights * 4] = {};
    float localDirection_[kMaxLights * 3] = {};
    float localColor_[kMaxLights * 3] = {};
    float localCone_[kMaxLights * 2] = {};
    // Pose scratch, made once.
    Pose shown_, from_, blended_;
    std::vector<Matrix4x4> world_, skin_;
    float jointData_[kMaxJoints * 16] = {};
};

} // namespace wb
