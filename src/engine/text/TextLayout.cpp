/*
 * Turns a string into clipped, textured glyph rectangles in one pass through layout(). The text is
 * decoded into codepoints_, glyphs_ is filled with one entry per code point, breakLines() cuts
 * that sequence into index ranges, and each range is then aligned and walked with a pen. Line
 * breaking and drawing both measure through advanceOf(), so a line's width agrees with where the
 * pen goes. Every buffer is refilled on each call, and the results stand until the next one.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

// These four tests supply the two flags of alignedStart(); an alignment that sets neither is
// centred on that axis.
bool isLeft(TextAlignment a) {
    return a == TextAlignment::UpperLeft || a == TextAlignment::MiddleLeft ||
           a == TextAlignment::LowerLeft;
}
bool isRight(TextAlignment a) {
    return a == TextAlignment::UpperRight || a == TextAlignment::MiddleRight ||
           a == TextAlignment::LowerRight;
}
// Upper is the low side because y grows downwards.
bool isUpper(TextAlignment a) {
    return a == TextAlignment::UpperLeft || a == TextAlignment::UpperCenter ||
           a == TextAlignment::UpperRight;
}
bool isLower(TextAlignment a) {
    return a == TextAlignment::LowerLeft || a == TextAlignment::LowerCenter ||
           a == TextAlignment::LowerRight;
}

// Where a run of `length` starts inside [start, start + room) for the alignment's side.
float alignedStart(float start, float room, float length, bool low, bool high) {
    if (low) {
        return start;
    }
    if (high) {
        return start + room - length;
    }
    // With start 0 and room 100, a run of 40 starts at 30; one of 140 starts at -20 and sticks out
    // equally on both sides.
    return start + (room - length) * 0.5f;
}

} // namespace

// Includes the kerning towards the next character, except across an explicit line break. It reads
// the glyph after i, so glyphs_ must be filled for the whole text before the first call.
float TextLayout::advanceOf(GlyphAtlas& atlas, std::size_t i, int pixelSize) const {
    float a = glyphs_[i].advance;
    if (i + 1 < codepoints_.size() && codepoints_[i + 1] != U'\n') {
        a += atlas.font().kerning(glyphs_[i].glyphIndex, glyphs_[i + 1].glyphIndex,
                                  static_cast<float>(pixelSize));
    }
    return a;
}

void TextLayout::breakLines(GlyphAtlas& atlas, int pixelSize, float maxWidth, bool wrap) {
    lines_.clear();
    Line line;
    // The last space of the current line, and the line's width up to it.
    std::size_t space = 0;
    bool haveSpace = false;
    float widthAtSpace = 0;
    for (std::size_t i = 0; i < codepoints_.size(); ++i) {
        const char32_t cp = codepoints_[i];
        if (cp == U'\n') {
            line.end = i;
            lines_.push_back(line);
            line = Line{i + 1, i + 1, 0};
            haveSpace = false;
            continue;
        }
        const float a = advanceOf(atlas, i, pixelSize);
        // The first character of a line is accepted whatever its width; otherwise a box narrower
        // than one glyph would produce empty lines.
        if (wrap && line.width + a > maxWidth && i > line.begin) {
            if (haveSpace) {
                // Break at the space: it is dropped, the words after it start the next line.
                lines_.push_back(Line{line.begin, space, widthAtSpace});
                // The characters already passed since the space move down with their width. With
                // advances of 10 and maxWidth 50, "ab cde" overflows at e: the first line is "ab"
                // with width 20, and the next starts with "cd", so rest is 20 before e is added.
                float rest = 0;
                for (std::size_t k = space + 1; k < i; ++k) {
                    rest += advanceOf(atlas, k, pixelSize);
                }
                line = Line{space + 1, space + 1, rest};
            } else if (cp != U' ') {
                // No space to go back to, so the word is cut just before this character.
                lines_.push_back(Line{line.begin, i, line.width});
                line = Line{i, i, 0};
            }
            haveSpace = false;
        }
        // A space that overflows a line without an earlier space does not cut it; it becomes the
        // break point for the next character that overflows.
        if (cp == U' ') {
            space = i;
            haveSpace = true;
            // Taken before the space's own advance is added, so a line broken here is aligned
            // without it.
            widthAtSpace = line.width;
        }
        line.width += a;
    }
    // The last line is stored even when empty: "" gives one line and "a\n" two, so lines_ is never
    // empty and the caret is always set.
    line.end = codepoints_.size();
    lines_.push_back(line);
}

void TextLayout::layout(GlyphAtlas& atlas, std::string_view text, int pixelSize, const Rect& box,
                        TextAlignment alignment, bool wrap) {
    codepoints_.clear();
    glyphs_.clear();
    quads_.clear();
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = decodeUtf8(text, pos);
        // Dropping the carriage return makes "\r\n" count as a single line break.
        if (cp != U'\r') {
            codepoints_.push_back(cp);
        }
    }
    for (char32_t cp : codepoints_) {
        // A line break gets a blank entry to keep glyphs_ and codepoints_ on the same indices.
        glyphs_.push_back(cp == U'\n' ? GlyphAtlas::Glyph{} : atlas.glyph(cp, pixelSize));
    }
    breakLines(atlas, pixelSize, box.width, wrap);

    const Font::VerticalMetrics m = atlas.font().verticalMetrics(static_cast<float>(pixelSize));
    lineHeight_ = m.ascent - m.descent + m.lineGap;
    // No gap follows the last line: ascent 12, descent -3 and gap 1 give lines of 16, and two of
    // them are 31 high.
    const float textHeight = static_cast<float>(lines_.size()) * lineHeight_ - m.lineGap;
    const float top =
        alignedStart(box.y, box.height, textHeight, isUpper(alignment), isLower(alignment));
    const float invW = 1.0f / static_cast<float>(atlas.width());
    const float invH = 1.0f / static_cast<float>(atlas.height());
    const float boxRight = box.x + box.width;
    const float boxBottom = box.y + box.height;

    width_ = 0;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        width_ = std::max(width_, line.width);
        const float lineTop = top + static_cast<float>(l) * lineHeight_;
        const float baseline = std::round(lineTop + m.ascent);
        const float startX = std::round(
            alignedStart(box.x, box.width, line.width, isLeft(alignment), isRight(alignment)));
        float pen = startX;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const GlyphAtlas::Glyph& g = glyphs_[i];
            if (g.width > 0) {
                // Only the drawn position is rounded; the pen keeps its fraction, so rounding
                // errors do not add up along the line.
                float x0 = std::round(pen) + static_cast<float>(g.offsetX);
                float y0 = baseline + static_cast<float>(g.offsetY);
                float x1 = x0 + static_cast<float>(g.width);
                float y1 = y0 + static_cast<float>(g.height);
                float u0 = static_cast<float>(g.x), v0 = static_cast<float>(g.y);
                float u1 = u0 + static_cast<float>(g.width), v1 = v0 + static_cast<float>(g.height);
                // Clip to the box, cutting the texture window by the same pixels.
                if (x0 < box.x) {
                    // A glyph starting 3 pixels left of the box loses its first 3 texels: u0 goes
                    // from 10 to 13.
                    u0 += box.x - x0;
                    x0 = box.x;
                }
                if (y0 < box.y) {
                    v0 += box.y - y0;
                    y0 = box.y;
                }
                if (x1 > boxRight) {
                    u1 -= x1 - boxRight;
                    x1 = boxRight;
                }
                if (y1 > boxBottom) {
                    v1 -= y1 - boxBottom;
                    y1 = boxBottom;
                }
                // A glyph wholly outside ends up inverted or empty after clipping: with the right
                // edge at 100, one spanning 104 to 110 gets x1 = 100 and is dropped.
                if (x1 > x0 && y1 > y0) {
                    quads_.push_back({{x0, y0, x1 - x0, y1 - y0},
                                      {u0 * invW, v0 * invH},
                                      {u1 * invW, v1 * invH}});
                }
            }
            pen += advanceOf(atlas, i, pixelSize);
        }
        if (l + 1 == lines_.size()) {
            caret_ = {pen, lineTop};
        }
    }
}

} // namespace wb
