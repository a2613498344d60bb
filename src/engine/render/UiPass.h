#pragma once
// Draws the retained UI (images and texts on UiRects) over the 3D scene, in hierarchy order
// (see UiPainter).
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "engine/render/CanvasRenderer.h"
#include "engine/render/UiPainter.h"
#include "engine/text/FontLibrary.h"

#include <memory>
#include <string>

namespace wb {

class GlContext;
class World;
struct RenderFrame;

class UiPass {
public:
    // Builds the pass's GPU programs; false with `error` set when it cannot.
    bool prepare(const GlContext& context, std::string& error);
    // Reads the world's fonts now rather than at the first text; false with `error` naming the
    // file when not even the default font can be read.
    bool loadFonts(World& world, std::string& error);
    void draw(RenderFrame& frame);

    const Canvas2D& canvas() const { return canvas_; }

private:
    CanvasRenderer renderer_;
    UiPainter painter_;
    Canvas2D canvas_;
    std::unique_ptr<FontLibrary> fonts_;
};

} // namespace wb
