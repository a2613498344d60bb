#pragma once
// A 2D pass over the resolved picture: its painter puts the frame's quads and texts on the pass's
// canvas, with the pass's fonts, and the pass draws them in the picture's sRGB values. The
// renderer has two, one over a UiPainter (the retained UI) and one over a GuiPainter (the
// immediate-mode GUI's draw list, on top); the painter is all that tells them apart. A painter
// has `bool paints(const RenderFrame&)` (whether it has anything to draw this frame) and
// `paint(RenderFrame&, Canvas2D&, FontLibrary&)`.

#include "engine/render/Canvas2D.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/PassFonts.h"
#include "engine/render/RenderFrame.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"

#include <memory>
#include <string>

namespace wb {

class GlContext;
class World;

template <class Painter> class CanvasPass {
public:
    // Builds the pass's GPU programs; false with `error` set when it cannot.
    bool prepare(const GlContext& context, std::string& error) {
        return renderer_.prepare(context, error);
    }
    // Reads the world's fonts now rather than at the first text; false with `error` naming the
    // file when not even the default font can be read.
    bool loadFonts(World& world, std::string& error) {
        fonts_ = fontsFor(world);
        if (fonts_->atlas("default") == nullptr) {
            error = fonts_->error();
            return false;
        }
        return true;
    }
    void draw(RenderFrame& frame) {
        canvas_.clear();
        if (!painter_.paints(frame)) {
            return;
        }
        if (!fonts_) {
            fonts_ = fontsFor(frame.world);
        }
        // A full atlas starts over between frames, so this frame's glyphs all find room.
        fonts_->forEachAtlas([](GlyphAtlas& atlas) {
            if (atlas.full()) {
                atlas.reset();
            }
        });
        painter_.paint(frame, canvas_, *fonts_);
        renderer_.draw(canvas_, frame.textures, frame.width, frame.height);
    }

    // What the last draw put on the canvas, for tests and measurements.
    const Canvas2D& canvas() const { return canvas_; }

private:
    CanvasRenderer renderer_;
    Painter painter_;
    Canvas2D canvas_;
    std::unique_ptr<FontLibrary> fonts_;
};

} // namespace wb
