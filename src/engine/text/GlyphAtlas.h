#pragma once
// One font's glyphs, rasterised on first use into a single 8-bit coverage image that a
// renderer uploads as a texture. Glyphs of every pixel size share the image, packed in shelves.
//
// The image only grows in content: a glyph once placed stays where it is, so quads laid out
// earlier in a frame stay valid. `generation()` changes whenever pixels change, so a renderer
// re-uploads only then. When the image is full, new glyphs come back empty (not drawn) and
// `full()` is set; the owner calls `reset()` between frames to start over.
//
// Cost: one rasterisation per glyph and size; a glyph already placed is a map lookup.

#include "engine/text/Font.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace wb {

class GlyphAtlas {
public:
    struct Glyph {
        int glyphIndex = 0;
        // Where the coverage sits in the image, in pixels; empty for blank glyphs (space).
        int x = 0, y = 0, width = 0, height = 0;
        // Offset of the bitmap's top-left corner from the pen on the baseline (y downwards).
        int offsetX = 0, offsetY = 0;
        float advance = 0;
    };

    GlyphAtlas(const Font& font, int width = 1024, int height = 1024);

    const Font& font() const { return font_; }
    // The glyph of `codepoint` at `pixelSize`, rasterised now if it is new.
    Glyph glyph(char32_t codepoint, int pixelSize);

    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major coverage, width() x height() bytes.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t generation() const { return generation_; }
    bool full() const { return full_; }
    // Forgets every glyph and clears the image.
    void reset();

private:
    static std::uint64_t key(char32_t codepoint, int pixelSize) {
        return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    }
    bool place(int w, int h, int& x, int& y);

    const Font& font_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::uint64_t generation_ = 1;
    bool full_ = false;
    // The open shelf: its top, its height so far, and the next free x on it.
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int shelfX_ = 0;
};

} // namespace wb
