#include "engine/render/StretchPass.h"

#include "engine/render/GlContext.h"

#include "engine/render/GlApi.h"

namespace wb {

namespace {

// One triangle that covers the viewport, its corners from the vertex's index (no buffers).
constexpr const char* kVertexShader = R"(
out vec2 uv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0;
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kFragmentShader = R"(
uniform sampler2D picture;
in vec2 uv;
out vec4 colour;
void main() { colour = texture(picture, uv); }
)";

} // namespace

StretchPass::~StretchPass() {
    if (vertexArray_ != 0) {
        glDeleteVertexArrays(1, &vertexArray_);
    }
}

bool StretchPass::prepare(const GlContext& context, std::string& error) {
    if (!program_.build(context.shaderHeader(), kVertexShader, kFragmentShader, error)) {
        return false;
    }
    pictureUniform_ = program_.uniform("picture");
    if (vertexArray_ == 0) {
        glGenVertexArrays(1, &vertexArray_);
    }
    return true;
}

void StretchPass::draw(unsigned texture) {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    program_.use();
    ShaderProgram::set(pictureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

} // namespace wb
