#include "engine/text/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace wb {

std::unique_ptr<Font> Font::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read font " + file.string();
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    auto font = fromBytes(std::move(bytes), error);
    if (!font) {
        error += ": " + file.string();
    }
    return font;
}

std::unique_ptr<Font> Font::fromBytes(std::vector<unsigned char> bytes, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    font->bytes_ = std::move(bytes);
    font->info_ = std::make_unique<stbtt_fontinfo>();
    // stb_truetype reads tables by the offsets the file claims; a file too short for its own
    // directory is refused before it is parsed.
    const int offset =
        font->bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(font->info_.get(), font->bytes_.data(), offset)) {
        error = "not a TrueType font";
        return nullptr;
    }
    return font;
}

Font::~Font() = default;

float Font::scale(float pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize);
}

Font::VerticalMetrics Font::verticalMetrics(float pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    const float s = scale(pixelSize);
    return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s,
            static_cast<float>(gap) * s};
}

int Font::glyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
}

float Font::advance(int glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
    return static_cast<float>(advance) * scale(pixelSize);
}

float Font::kerning(int left, int right, float pixelSize) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) *
           scale(pixelSize);
}

Font::Box Font::bitmapBox(int glyph, float pixelSize) const {
    Box b;
    const float s = scale(pixelSize);
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, s, s, &b.x0, &b.y0, &b.x1, &b.y1);
    return b;
}

void Font::rasterize(int glyph, float pixelSize, const Box& box, std::uint8_t* out,
                     int stride) const {
    const float s = scale(pixelSize);
    stbtt_MakeGlyphBitmap(info_.get(), out, box.width(), box.height(), stride, s, s, glyph);
}

} // namespace wb
