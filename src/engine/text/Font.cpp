#include "engine/text/Font.h"

#include "engine/files/RegularFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstring>

namespace wb {

namespace {

// The outline's extent in font units as whole pixels at `scale` (pixels per font unit), rounded
// outwards; false when it is empty or beyond any glyph a GUI draws.
bool pixelBox(const FT_BBox& units, double scale, Font::Box& box) {
    const double x0 = std::floor(static_cast<double>(units.xMin) * scale);
    const double y0 = std::floor(-static_cast<double>(units.yMax) * scale);
    const double x1 = std::ceil(static_cast<double>(units.xMax) * scale);
    const double y1 = std::ceil(-static_cast<double>(units.yMin) * scale);
    constexpr double kLimit = Font::kMaxGlyphPixels;
    if (!(x1 > x0 && y1 > y0) || x1 - x0 > kLimit || y1 - y0 > kLimit || std::abs(x0) > kLimit ||
        std::abs(y0) > kLimit || std::abs(x1) > kLimit || std::abs(y1) > kLimit) {
        return false;
    }
    box = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
    return true;
}

// FreeType opens what it can of a damaged file: a font whose glyph table lies past its end still
// opens, and would draw every text blank. Some of the first characters it maps that are not
// spaces must have an outline.
bool hasReadableOutlines(FT_Face face) {
    constexpr int kProbes = 16;
    int tried = 0;
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0 && tried < kProbes;
         c = FT_Get_Next_Char(face, c, &glyph)) {
        if (c <= 0x20 || (c >= 0x7F && c <= 0xA0)) {
            continue;
        }
        ++tried;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<Font> Font::load(const std::filesystem::path& file, std::string& error) {
    std::vector<unsigned char> bytes;
    std::string why;
    if (!readRegularFile(file, kMaxFileBytes, bytes, why)) {
        error = "the font " + file.string() + " " + why;
        return nullptr;
    }
    auto font = fromBytes(std::move(bytes), why);
    if (!font) {
        error = "the font " + file.string() + " is " + why;
    }
    return font;
}

std::unique_ptr<Font> Font::fromBytes(std::vector<unsigned char> bytes, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    font->bytes_ = std::move(bytes);
    if (FT_Init_FreeType(&font->library_) != 0) {
        font->library_ = nullptr;
        error = "not readable (no font engine)";
        return nullptr;
    }
    if (FT_New_Memory_Face(font->library_, font->bytes_.data(),
                           static_cast<FT_Long>(font->bytes_.size()), 0, &font->face_) != 0) {
        font->face_ = nullptr;
        error = "not a TrueType or OpenType font";
        return nullptr;
    }
    const FT_Face face = font->face_;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        error = "not a scalable font";
        return nullptr;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        error = "a font without a Unicode character map";
        return nullptr;
    }
    if (!hasReadableOutlines(face)) {
        error = "a font whose glyphs cannot be read";
        return nullptr;
    }
    return font;
}

Font::~Font() {
    if (face_ != nullptr) {
        FT_Done_Face(face_);
    }
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

float Font::scale(float pixelSize) const {
    return pixelSize / static_cast<float>(face_->units_per_EM);
}

Font::VerticalMetrics Font::verticalMetrics(float pixelSize) const {
    const float s = scale(pixelSize);
    // FreeType's height is the baseline-to-baseline distance: ascent - descent + line gap.
    const float ascent = static_cast<float>(face_->ascender);
    const float descent = static_cast<float>(face_->descender);
    const float gap = static_cast<float>(face_->height) - (ascent - descent);
    return {ascent * s, descent * s, gap * s};
}

int Font::glyphIndex(char32_t codepoint) const {
    return static_cast<int>(FT_Get_Char_Index(face_, static_cast<FT_ULong>(codepoint)));
}

float Font::advance(int glyph, float pixelSize) const {
    FT_Fixed units = 0;
    if (glyph < 0 ||
        FT_Get_Advance(face_, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE, &units) != 0) {
        return 0;
    }
    return static_cast<float>(units) * scale(pixelSize);
}

float Font::kerning(int left, int right, float pixelSize) const {
    FT_Vector units{0, 0};
    if (left < 0 || right < 0 || !FT_HAS_KERNING(face_) ||
        FT_Get_Kerning(face_, static_cast<FT_UInt>(left), static_cast<FT_UInt>(right),
                       FT_KERNING_UNSCALED, &units) != 0) {
        return 0;
    }
    return static_cast<float>(units.x) * scale(pixelSize);
}

bool Font::loadOutline(int glyph) const {
    // In font units, unhinted: the same shape at every size, scaled here rather than by the
    // font's own instructions.
    return glyph >= 0 &&
           FT_Load_Glyph(face_, static_cast<FT_UInt>(glyph),
                         FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
           face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face_->glyph->outline.n_points > 0;
}

Font::Box Font::bitmapBox(int glyph, float pixelSize) const {
    Box box;
    if (!(pixelSize > 0) || !loadOutline(glyph)) {
        return box;
    }
    FT_BBox units;
    FT_Outline_Get_CBox(&face_->glyph->outline, &units);
    if (!pixelBox(units, scale(pixelSize), box)) {
        box = {};
    }
    return box;
}

void Font::rasterize(int glyph, float pixelSize, const Box& box, std::uint8_t* out,
                     int stride) const {
    if (box.width() <= 0 || box.height() <= 0) {
        return;
    }
    for (int row = 0; row < box.height(); ++row) {
        std::memset(out + static_cast<std::ptrdiff_t>(row) * stride, 0,
                    static_cast<std::size_t>(box.width()));
    }
    if (!(pixelSize > 0) || !loadOutline(glyph)) {
        return;
    }
    FT_Outline& outline = face_->glyph->outline;
    // Font units to 26.6 pixels (y up), then the box's bottom-left corner to the origin: the
    // bitmap's first row is the box's top row.
    const FT_Fixed fixedScale =
        static_cast<FT_Fixed>(std::lround(static_cast<double>(scale(pixelSize)) * 64.0 * 65536.0));
    FT_Matrix toPixels{fixedScale, 0, 0, fixedScale};
    FT_Outline_Transform(&outline, &toPixels);
    FT_Outline_Translate(&outline, -static_cast<FT_Pos>(box.x0) * 64,
                         static_cast<FT_Pos>(box.y1) * 64);
    FT_Bitmap target{};
    target.rows = static_cast<unsigned>(box.height());
    target.width = static_cast<unsigned>(box.width());
    target.pitch = stride;
    target.buffer = out;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    target.num_grays = 256;
    // Anti-aliased into the given pixels; what falls outside the box is clipped.
    FT_Outline_Get_Bitmap(library_, &outline, &target);
}

} // namespace wb
