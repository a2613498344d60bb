#pragma once
// Draws the immediate-mode GUI's recorded draw list on top of everything, in draw order,
// each under the transform it was drawn with.

#include <string>

namespace wb {

class GlContext;
struct RenderFrame;

class GuiPass {
public:
    // Builds the pass's GPU programs; false with `error` set when it cannot.
    bool prepare(const GlContext& context, std::string& error);
    void draw(RenderFrame& frame);
};

} // namespace wb
