/*
 * Rebuilds the canvas from the GUI's recorded draws each frame and hands it to the canvas
 * renderer; the fonts come from loadFonts() or, failing that, from the first draw that has a GUI.
 */
#include "engine/render/GuiPass.h"

#include "engine/gui/RecordingGui.h"
#include "engine/render/PassFonts.h"
#include "engine/render/RenderFrame.h"

namespace wb {

bool GuiPass::prepare(const GlContext& context, std::string& error) {
    return renderer_.prepare(context, error);
}

bool GuiPass::loadFonts(World& world, std::string& error) {
    fonts_ = fontsFor(world);
    if (fonts_->atlas("default") == nullptr) {
        error = fonts_->error();
        return false;
    }
    return true;
}

void GuiPass::draw(RenderFrame& frame) {
    // Cleared before the early return, so that canvas() does not keep the last frame's quads when
    // there is no GUI.
    canvas_.clear();
    if (frame.gui == nullptr) {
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
    painter_.paint(frame.gui->repaintDraws(), canvas_, *fonts_);
    renderer_.draw(canvas_, frame.textures, frame.width, frame.height);
}

} // namespace wb
