#pragma once
// Draws the 3D scene from the main camera: clears to the camera's background, then every
// active Model, depth-tested and lit by the scene's active lights (up to kMaxLights of them,
// in scene order, besides ambient ones) with Lambert shading. Shading runs on linear values
// (the models' colours, tints and lights; textures are decoded from sRGB) and the picture is
// written in sRGB; the camera's background is taken as it is. Models' GPU copies are made on
// first sight and kept. Without a main camera the picture is black.
//
// A skinned model on an object with an animation state machine is drawn in the pose of the
// machine's playhead (on an object with a clip player instead, in its playing clip's pose): its
// clip sampled at its time (blended under the clip it fades from), the skin matrices sent to the
// vertex shader, which moves each vertex by its joints. Poses are sampled only here, for a frame
// that is drawn, into buffers that grow once to the largest skeleton (at most kMaxJoints joints; a
// larger one keeps its rest pose).

#include "engine/animation/Pose.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/MeshBuffer.h"
#include "engine/render/ShaderProgram.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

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

    // The matrix from world space to clip space of `camera` for a picture of `aspect`
    // (width / height); tests project points with it.
    static Matrix4x4 viewProjection(const Camera& camera, float aspect);

private:
    struct GpuPart {
        std::unique_ptr<MeshBuffer> mesh;
        Color baseColor;
        const Texture2D* texture = nullptr;
    };
    struct Uniforms {
        int model = -1, normalMatrix = -1, viewProjection = -1;
        int color = -1, texture = -1, lit = -1, eye = -1, ambient = -1;
        int lightCount = -1, lightPosition = -1, lightDirection = -1, lightColor = -1,
            lightCone = -1;
        int skinned = -1, joints = -1;
    };

    const std::vector<GpuPart>& partsOf(const ModelAsset& model);
    void gatherLights(World& world);
    // Fills jointData_ with the object's pose of `model`; false: draw it in its rest pose.
    bool pose(SceneObject& object, const ModelAsset& model);

    ShaderProgram program_;
    Uniforms u_;
    GpuTexture white_;
    std::unordered_map<const ModelAsset*, std::vector<GpuPart>> models_;
    // This frame's lights, packed as the shader takes them.
    int lightCount_ = 0;
    float ambient_[3] = {0, 0, 0};
    float lightPosition_[kMaxLights * 4] = {};
    float lightDirection_[kMaxLights * 4] = {};
    float lightColor_[kMaxLights * 4] = {};
    float lightCone_[kMaxLights * 2] = {};
    // Pose scratch, made once.
    Pose shown_, from_, blended_;
    std::vector<Matrix4x4> world_, skin_;
    float jointData_[kMaxJoints * 16] = {};
};

} // namespace wb
