#include "engine/render/ScenePass.h"

#include "engine/render/RenderFrame.h"

#include <epoxy/gl.h>

namespace wb {

ScenePass::ScenePass() = default;
ScenePass::~ScenePass() = default;

bool ScenePass::prepare(const GlContext&, std::string&) {
    return true;
}

void ScenePass::draw(RenderFrame&) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace wb
