/*
 * Draws each glyph on its first request and serves the stored copy after that. glyph() tries the
 * map first; on a miss it measures through the font, has place() find room and rasterises there.
 * Room is given back only by reset(), after which a Glyph handed out earlier no longer matches the
 * image.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>

namespace wb {

namespace {
// Empty pixels around every glyph, so linear filtering never bleeds a neighbour in.
constexpr int kPadding = 1;
} // namespace

// The font is held by reference, so it has to outlive the atlas.
GlyphAtlas::GlyphAtlas(const Font& font, int width, int height)
    : font_(font), width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

void GlyphAtlas::reset() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelfY_ = shelfHeight_ = shelfX_ = 0;
    full_ = false;
    ++generation_;
}

// Fills the open shelf left to right, then opens one below it. At width 1024 with shelfX_ at 1020,
// a glyph 10 wide needs 11 and so starts at x 0 on the next shelf.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    const int pw = w + kPadding;
    const int ph = h + kPadding;
    if (pw > width_ || ph > height_) {
        return false;
    }
    if (shelfX_ + pw > width_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + ph > height_) {
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += pw;
    shelfHeight_ = std::max(shelfHeight_, ph);
    return true;
}

GlyphAtlas::Glyph GlyphAtlas::glyph(char32_t codepoint, int pixelSize) {
    const std::uint64_t k = key(codepoint, pixelSize);
    if (auto it = glyphs_.find(k); it != glyphs_.end()) {
        return it->second;
    }
    const float size = static_cast<float>(pixelSize);
    Glyph g;
    g.glyphIndex = font_.glyphIndex(codepoint);
    g.advance = font_.advance(g.glyphIndex, size);
    const Font::Box box = font_.bitmapBox(g.glyphIndex, size);
    if (box.width() > 0 && box.height() > 0) {
        int x = 0, y = 0;
        if (place(box.width(), box.height(), x, y)) {
            g.x = x;
            g.y = y;
            g.width = box.width();
            g.height = box.height();
            g.offsetX = box.x0;
            g.offsetY = box.y0;
            font_.rasterize(g.glyphIndex, size, box,
                            pixels_.data() + static_cast<std::size_t>(y) * width_ + x, width_);
            ++generation_;
        } else {
            // Not kept: once the owner resets, the glyph gets its place.
            full_ = true;
            // Index and advance are already set, so the text keeps its spacing while width 0
            // leaves this glyph undrawn.
            return g;
        }
    }
    return glyphs_.emplace(k, g).first->second;
}

} // namespace wb
