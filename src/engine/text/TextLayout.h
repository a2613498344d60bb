#pragma once
// Lays UTF-8 text out in a rectangle: lines (explicit line breaks, and word wrap when asked),
// the style's alignment inside the rectangle, and glyph quads clipped to it. Coordinates are
// those of the rectangle (x right, y down); a renderer maps them through the draw's transform.
//
// Baselines and line starts sit on whole pixels, so text drawn without a scale is sharp.
// A layout object keeps its buffers: laying out a text of a size seen before allocates nothing.

#include "engine/text/GlyphAtlas.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/services/Gui.h"

#include <span>
#include <string_view>
#include <vector>

namespace wb {

// One glyph to draw: where (clipped to the layout rectangle) and which part of the atlas, in
// texture coordinates (0..1, v down).
struct GlyphQuad {
    Rect rect;
    Vector2 uvMin;
    Vector2 uvMax;
};

class TextLayout {
public:
    // Lays `text` out at `pixelSize` in `box`. With `wrap` a line breaks at the last space
    // that keeps it inside the box's width (a single word wider than the box breaks between
    // characters); without it only line breaks in the text start new lines.
    void layout(GlyphAtlas& atlas, std::string_view text, int pixelSize, const Rect& box,
                TextAlignment alignment, bool wrap);

    // The visible glyphs of the last layout, in text order.
    std::span<const GlyphQuad> quads() const { return quads_; }
    // Where a caret after the last character goes: its top and height, unclipped.
    Vector2 caretTop() const { return caret_; }
    float lineHeight() const { return lineHeight_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Widest line's advance width, unclipped.
    float width() const { return width_; }

private:
    struct Line {
        std::size_t begin = 0; // into codepoints_
        std::size_t end = 0;
        float width = 0;
    };
    void breakLines(GlyphAtlas& atlas, int pixelSize, float maxWidth, bool wrap);
    float advanceOf(GlyphAtlas& atlas, std::size_t i, int pixelSize) const;

    std::vector<char32_t> codepoints_;
    std::vector<GlyphAtlas::Glyph> glyphs_;
    std::vector<Line> lines_;
    std::vector<GlyphQuad> quads_;
    Vector2 caret_;
    float lineHeight_ = 0;
    float width_ = 0;
};

} // namespace wb
