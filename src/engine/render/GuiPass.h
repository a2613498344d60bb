#pragma once
// Draws the immediate-mode GUI's draw list of the frame's last (repaint) event on top of
// everything, in draw order, each draw under the transform it was drawn with (see GuiPainter).
// Of the immediate-mode GUI (Gui*: drawn anew in every GUI event), not the retained UI (Ui*:
// objects of the scene, platform/ui/).

#include "engine/render/CanvasRenderer.h"
#include "engine/render/GuiPainter.h"
#include "engine/text/FontLibrary.h"

#include <memory>
#include <string>

namespace wb {

class GlContext;
class World;
struct RenderFrame;

class GuiPass {
public:
    // Builds the pass's GPU programs; false with `error` set when it cannot.
    bool prepare(const GlContext& context, std::string& error);
    // Reads the world's fonts now rather than at the first text; false with `error` naming the
    // file when not even the default font can be read.
    bool loadFonts(World& world, std::string& error);
    void draw(RenderFrame& frame);

    // What the last draw put on the canvas, for tests and measurements.
    const Canvas2D& canvas() const { return canvas_; }

private:
    CanvasRenderer renderer_;
    GuiPainter painter_;
    Canvas2D canvas_;
    std::unique_ptr<FontLibrary> fonts_;
};

} // namespace wb
