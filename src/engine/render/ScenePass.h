#pragma once
// Draws the 3D scene from the main camera: clears colour and depth, then the scene's meshes.

#include <string>

namespace wb {

class GlContext;
struct RenderFrame;

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool prepare(const GlContext& context, std::string& error);
    void draw(RenderFrame& frame);
};

} // namespace wb
