#include "engine/render/UiPass.h"

#include "engine/render/PassFonts.h"
#include "engine/render/RenderFrame.h"

namespace wb {

bool UiPass::prepare(const GlContext& context, std::string& error) {
    return renderer_.prepare(context, error);
}

bool UiPass::loadFonts(World& world, std::string& error) {
    fonts_ = fontsFor(world);
    if (fonts_->atlas("default") == nullptr) {
        error = fonts_->error();
        return false;
    }
    return true;
}

void UiPass::draw(RenderFrame& frame) {
    canvas_.clear();
    if (!fonts_) {
        fonts_ = fontsFor(frame.world);
    }
    fonts_->forEachAtlas([](GlyphAtlas& atlas) {
        if (atlas.full()) {
            atlas.reset();
        }
    });
    painter_.paint(frame.world, {static_cast<float>(frame.width), static_cast<float>(frame.height)},
                   canvas_, *fonts_);
    renderer_.draw(canvas_, frame.textures, frame.width, frame.height);
}

} // namespace wb
