// Feeds arbitrary bytes to the font reader as a font file from the asset folder would be, and
// draws with what it accepts: glyph lookup, metrics, kerning, boxes and rasterisation at a few
// sizes, then a wrapped layout through a small atlas. A font the reader accepts must never
// crash a text; one it refuses is a message. The sanitizers are the check.

#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::unique_ptr<wb::Font> font = wb::Font::fromBytes({data, data + size}, error);
    if (!font) {
        return 0;
    }
    // What the game's texts hold, and a few characters chosen by the input's own first bytes.
    std::u32string probes = U"Wolf AVATAR Germany, Europe \u00dc\u20ac\u2014?";
    for (std::size_t i = 0; i + 1 < size && i < 8; i += 2) {
        probes += static_cast<char32_t>(data[i] | data[i + 1] << 8);
    }
    std::vector<std::uint8_t> pixels;
    for (float pixelSize : {9.0f, 40.0f, 133.5f}) {
        (void)font->verticalMetrics(pixelSize);
        int previous = 0;
        for (char32_t c : probes) {
            const int glyph = font->glyphIndex(c);
            (void)font->advance(glyph, pixelSize);
            (void)font->kerning(previous, glyph, pixelSize);
            previous = glyph;
            const wb::Font::Box box = font->bitmapBox(glyph, pixelSize);
            if (box.width() > 0 && box.height() > 0 && box.width() <= 512 && box.height() <= 512) {
                pixels.assign(static_cast<std::size_t>(box.width()) * box.height(), 0xAA);
                font->rasterize(glyph, pixelSize, box, pixels.data(), box.width());
            }
        }
    }
    wb::GlyphAtlas atlas(*font, 128, 128);
    wb::TextLayout layout;
    layout.layout(atlas, "Wolf, AVATAR: Germany \xE2\x80\x94 Europe \xC3\x9C", 30, {0, 0, 120, 80},
                  wb::TextAlignment::MiddleCenter, true);
    return 0;
}
