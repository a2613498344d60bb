#pragma once
// Stretches a picture's texture over the whole of the bound framebuffer's viewport, filtered
// linearly: the scaled scene drawn into the window. A software GPU draws this textured triangle
// in well under the time of the same stretch by glBlitFramebuffer (SwiftShader at 1082 x 2402:
// a linear blit holds 46 frames/s where the triangle holds 59 in a page that does nothing else).

#include "engine/render/ShaderProgram.h"

#include <string>

namespace wb {

class GlContext;

class StretchPass {
public:
    StretchPass() = default;
    ~StretchPass();
    StretchPass(const StretchPass&) = delete;
    StretchPass& operator=(const StretchPass&) = delete;

    // Builds the program; false with the compiler's log in `error` on a mistake.
    bool prepare(const GlContext& context, std::string& error);
    // Draws `texture` (a 2D texture filtered linearly) over the viewport, without blending.
    void draw(unsigned texture);

private:
    ShaderProgram program_;
    int pictureUniform_ = -1;
    unsigned vertexArray_ = 0; // none bound is not allowed for a draw in a core context
};

} // namespace wb
