#pragma once
// A scalable font (TrueType or OpenType) read whole into memory, with its metrics and glyph
// rasterisation at any pixel size. A pixel size is the height of the font's em square in
// pixels, which is what a GUI style's font size means.
//
// Font files come from the asset folder, where anyone may have put one, so they are read by
// FreeType, a parser made for fonts from anywhere: whatever the bytes, loading gives a font or
// a reason, and a glyph the file describes badly is drawn empty. Metrics are the file's own in
// font units times pixelSize / unitsPerEm, unhinted, and glyphs are rasterised unhinted into
// the box that bitmapBox() gives, so text lands where the font's design puts it at every size.
//
// Never fails mid-game: a file that cannot be read or parsed gives no font at load time, with
// the reason.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace wb {

class Font {
public:
    // A font file larger than this is not one a game's text needs.
    static constexpr std::size_t kMaxFileBytes = 32u * 1024u * 1024u;

    // The font in `file`; none (with `error` naming the file and saying why) when it cannot be
    // read or is no scalable font with a Unicode character map.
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
    // The extra pen movement between `left` and `right` (usually zero or negative), from the
    // font's kerning table.
    float kerning(int left, int right, float pixelSize) const;

    // The glyph's coverage bitmap box relative to the pen on the baseline (y downwards): its
    // outline's extent, scaled and rounded outwards to whole pixels. Empty for a blank glyph,
    // one the file describes badly, or one larger than kMaxGlyphPixels on a side.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int width() const { return x1 - x0; }
        int height() const { return y1 - y0; }
    };
    static constexpr int kMaxGlyphPixels = 4096;
    Box bitmapBox(int glyph, float pixelSize) const;
    // Writes the glyph's 8-bit coverage into `out` (row stride `stride`), `box` as returned by
    // bitmapBox() for the same glyph and size; every pixel of the box is written.
    void rasterize(int glyph, float pixelSize, const Box& box, std::uint8_t* out, int stride) const;

private:
    Font() = default;
    float scale(float pixelSize) const;
    // Loads the glyph's outline in font units into the face's slot; false when it has none.
    bool loadOutline(int glyph) const;

    std::vector<unsigned char> bytes_; // the face reads from these; they outlive it
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};

} // namespace wb
