#pragma once
// A TrueType font read whole into memory, with its metrics and glyph rasterisation at any
// pixel size. A pixel size is the height of the font's em square in pixels, which is what a
// GUI style's font size means.
//
// Never fails mid-game: a file that cannot be read or parsed gives no font at load time, with
// the reason.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace wb {

class Font {
public:
    // The font in `file`; none (with `error` set) when it cannot be read or is no TrueType font.
    static std::unique_ptr<Font> load(const std::filesystem::path& file, std::string& error);
    static std::unique_ptr<Font> fromBytes(std::vector<unsigned char> bytes, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Pixels above the baseline, below it (negative) and between lines, at `pixelSize`.
    struct VerticalMetrics {
        float ascent = 0;
        float descent = 0;
        float lineGap = 0;
    };
    VerticalMetrics verticalMetrics(float pixelSize) const;

    // The glyph drawn for `codepoint`; 0 (the font's "missing" glyph) when it has none.
    int glyphIndex(char32_t codepoint) const;
    // How far the pen moves after `glyph`, in pixels.
    float advance(int glyph, float pixelSize) const;
    // The extra pen movement between `left` and `right` (usually zero or negative).
    float kerning(int left, int right, float pixelSize) const;

    // The glyph's coverage bitmap box relative to the pen on the baseline (y downwards).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int width() const { return x1 - x0; }
        int height() const { return y1 - y0; }
    };
    Box bitmapBox(int glyph, float pixelSize) const;
    // Writes the glyph's 8-bit coverage into `out` (row stride `stride`), `box` as returned by
    // bitmapBox() for the same glyph and size.
    void rasterize(int glyph, float pixelSize, const Box& box, std::uint8_t* out, int stride) const;

private:
    Font() = default;
    float scale(float pixelSize) const;

    std::vector<unsigned char> bytes_;
    std::unique_ptr<stbtt_fontinfo> info_;
};

} // namespace wb
