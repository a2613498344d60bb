#pragma once
// Stretches a picture's texture over the whole of the bound framebuffer's viewport, filtered
// linearly: the scaled scene drawn into the window. A software GPU may draw this textured
// triangle faster than it does the same stretch by glBlitFramebuffer (headless chromium's
// SwiftShader, the wolf's level at scale 0.5 on a 1082 x 2402 canvas: 37.7 frames/s with a
// linear blit into the window, 40.8 with the triangle).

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
