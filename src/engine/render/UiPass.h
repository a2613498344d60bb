#pragma once
// Draws the retained UI (images and texts on UiRects) over the 3D scene, in the order of the
// draws.

#include <string>

namespace wb {

class GlContext;
struct RenderFrame;

class UiPass {
public:
    // Builds the pass's GPU programs; false with `error` set when it cannot.
    bool prepare(const GlContext& context, std::string& error);
    void draw(RenderFrame& frame);
};

} // namespace wb
