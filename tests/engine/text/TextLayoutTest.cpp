// Text on the CPU side: UTF-8 decoding, the glyph atlas, and layout in a rectangle (alignment,
// wrapping, clipping) with DejaVu Sans, the font the GUI draws with.
#include "engine/text/TextLayout.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace wb {
namespace {

// `decodeUtf8` moves `pos` on itself, so the loop has no step of its own. It ends only because
// each call consumes at least one byte, bad bytes included.
std::vector<char32_t> decodeAll(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) {
        out.push_back(decodeUtf8(text, pos));
    }
    return out;
}

TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadByte) {
    struct Case {
        // The literal "\x80" "a" is written in two pieces because a hex escape takes in every hex
        // digit that follows, and "a" is one.
        std::string bytes;
        std::vector<char32_t> expected;
    } cases[] = {
        {"Az", {U'A', U'z'}},
        {"Z\xC3\xBCrich", {U'Z', 0xFC, U'r', U'i', U'c', U'h'}},
        {"\xE2\x82\xAC\xF0\x9F\x90\xBA", {0x20AC, 0x1F43A}},
        // A stray continuation byte, a truncated sequence at the end, an overlong slash, an
        // encoded surrogate, and a lead byte that no sequence starts with.
        {"\x80"
         "a",
         {kReplacementCharacter, U'a'}},
        {"a\xE2\x82", {U'a', kReplacementCharacter, kReplacementCharacter}},
        {"\xC0\xAF", {kReplacementCharacter, kReplacementCharacter}},
        {"\xED\xA0\x80", {kReplacementCharacter, kReplacementCharacter, kReplacementCharacter}},
        {"\xFF", {kReplacementCharacter}},
    };
    for (const Case& c : cases) {
        // One bad byte gives one replacement, so the cut-off pair E2 82 yields two and the encoded
        // surrogate ED A0 80 yields three. Decoded leniently, C0 AF would have become the slash
        // 0x2F.
        EXPECT_EQ(decodeAll(c.bytes), c.expected) << c.bytes;
    }
}

// Backspace takes one whole character, whatever its length; a stray continuation byte goes with
// the character before it.
TEST(Utf8, PopCharacterTakesOneWholeCharacter) {
    struct Case {
        std::string before;
        std::string after;
    } cases[] = {
        {"", ""},
        {"ab", "a"},
        {"Z\xC3\xBC", "Z"},
        {"a\xE2\x82\xAC", "a"},
        {"a\xF0\x9F\x90\xBA", "a"},
        {"a\x80", ""},
    };
    for (Case& c : cases) {
        // `popCharacter` edits the string in place, so it works on a copy and the failure message
        // can still show the input.
        std::string text = c.before;
        popCharacter(text);
        EXPECT_EQ(text, c.after) << c.before;
    }
}

// `layout` is reused within a test, and each call to `layout.layout` replaces the quads, width and
// line count of the one before. Read a result before laying out the next text.
struct Text : ::testing::Test {
    FontLibrary fonts{WB_ASSET_DIR};
    GlyphAtlas* atlas = nullptr;
    TextLayout layout;
    void SetUp() override {
        atlas = fonts.atlas("default");
        // A fatal failure in `SetUp` keeps the test body from running, so the tests can
        // dereference `atlas` without checking it.
        ASSERT_NE(atlas, nullptr) << fonts.error();
    }
    // The union of the glyph quads.
    Rect ink() const {
        auto q = layout.quads();
        // Starts inside out so that the first quad sets all four edges. Without quads the result
        // would have a negative size, so call this only when something was drawn.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const GlyphQuad& g : q) {
            x0 = std::min(x0, g.rect.x);
            y0 = std::min(y0, g.rect.y);
            x1 = std::max(x1, g.rect.x + g.rect.width);
            y1 = std::max(y1, g.rect.y + g.rect.height);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(Text, AlignmentPutsTheTextOnItsSideOfTheRectangle) {
    // The box does not start at the origin, so a layout that forgot to add its position would miss
    // every side.
    const Rect box{100, 50, 800, 200};
    struct Case {
        TextAlignment alignment;
        int horizontal; // -1 left, 0 centre, 1 right
        int vertical;   // -1 top, 0 middle, 1 bottom
    } cases[] = {
        {TextAlignment::UpperLeft, -1, -1},  {TextAlignment::UpperCenter, 0, -1},
        {TextAlignment::UpperRight, 1, -1},  {TextAlignment::MiddleLeft, -1, 0},
        {TextAlignment::MiddleCenter, 0, 0}, {TextAlignment::MiddleRight, 1, 0},
        {TextAlignment::LowerLeft, -1, 1},   {TextAlignment::LowerCenter, 0, 1},
        {TextAlignment::LowerRight, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        layout.layout(*atlas, "Germany, Europe", 48, box, c.alignment, false);
        // The text has 15 characters, and the space draws nothing.
        ASSERT_EQ(layout.quads().size(), 14u) << "one quad per visible character";
        const Rect r = ink();
        const float left = r.x - box.x;
        // Each gap is measured inwards from its own edge. A text 360 wide and centred in the 800
        // leaves 220 on both sides; set to the left, it leaves about 440 on the right, far beyond
        // the limit of 6.
        const float right = box.x + box.width - (r.x + r.width);
        const float top = r.y - box.y;
        const float bottom = box.y + box.height - (r.y + r.height);
        // Side bearings and the descender are a few pixels at 48 px.
        switch (c.horizontal) {
        case -1:
            EXPECT_LT(left, 6.0f);
            break;
        case 1:
            EXPECT_LT(right, 6.0f);
            break;
        default:
            EXPECT_NEAR(left, right, 4.0f);
            break;
        }
        // The vertical limits are looser than the horizontal ones, 14 and 10 against 6 and 4,
        // since the ink need not fill the height of its line.
        switch (c.vertical) {
        case -1:
            EXPECT_LT(top, 14.0f);
            break;
        case 1:
            EXPECT_LT(bottom, 14.0f);
            break;
        default:
            EXPECT_NEAR(top, bottom, 10.0f);
            break;
        }
        // Holds for all nine alignments: moving the text must neither clip nor stretch it. The
        // range allows 20 to 28 pixels per character at size 48.
        EXPECT_GT(r.width, 300.0f);
        EXPECT_LT(r.width, 420.0f);
    }
}

TEST_F(Text, GlyphsScaleWithTheFontSize) {
    const Rect box{0, 0, 2000, 400};
    // "H" has a flat top and bottom and no descender, so its ink height is the height of a
    // capital. The box is large enough that nothing is clipped.
    layout.layout(*atlas, "H", 24, box, TextAlignment::UpperLeft, false);
    const float small = ink().height;
    layout.layout(*atlas, "H", 96, box, TextAlignment::UpperLeft, false);
    const float large = ink().height;
    // DejaVu's capitals are 0.73 em tall.
    EXPECT_NEAR(small, 24 * 0.73f, 2.0f);
    // About 17.5 pixels at size 24 and 70 at size 96; the tolerance leaves room for edges that
    // fall on whole pixels.
    EXPECT_NEAR(large / small, 4.0f, 0.3f);
}

TEST_F(Text, EverythingDrawnStaysInsideTheRectangle) {
    const Rect box{10, 10, 120, 30};
    // Wrapping is off, so the single centred line overruns the box on the left and on the right.
    layout.layout(*atlas, "A text far too long for its little box", 32, box,
                  TextAlignment::MiddleCenter, false);
    ASSERT_FALSE(layout.quads().empty());
    EXPECT_LT(layout.quads().size(), 31u) << "glyphs wholly outside are dropped";
    for (const GlyphQuad& q : layout.quads()) {
        // Compared without a tolerance: a clipped quad has to end on the edge of the box, not near
        // it.
        EXPECT_GE(q.rect.x, box.x);
        EXPECT_GE(q.rect.y, box.y);
        EXPECT_LE(q.rect.x + q.rect.width, box.x + box.width);
        EXPECT_LE(q.rect.y + q.rect.height, box.y + box.height);
        // The texture window shrinks with the quad: one atlas pixel per drawn pixel.
        EXPECT_NEAR((q.uvMax.x - q.uvMin.x) * static_cast<float>(atlas->width()), q.rect.width,
                    1e-2f);
        EXPECT_NEAR((q.uvMax.y - q.uvMin.y) * static_cast<float>(atlas->height()), q.rect.height,
                    1e-2f);
    }
    // A strip through the middle of the line cuts every glyph and drops none.
    const Rect strip{0, 100, 1000, 8};
    layout.layout(*atlas, "Hello", 32, strip, TextAlignment::MiddleCenter, false);
    // A capital is about 23 pixels tall at size 32 and the strip only 8, so a glyph that is partly
    // outside must be trimmed and kept.
    ASSERT_EQ(layout.quads().size(), 5u);
    for (const GlyphQuad& q : layout.quads()) {
        EXPECT_GE(q.rect.y, strip.y);
        EXPECT_LE(q.rect.y + q.rect.height, strip.y + strip.height);
    }
}

TEST_F(Text, WrapBreaksAtSpacesInsideTheWidthAndLineBreaksAlwaysBreak) {
    const Rect box{0, 0, 400, 1000};
    const char* question = "May we show you ads that are personalised to your interests?";
    layout.layout(*atlas, question, 32, box, TextAlignment::UpperLeft, false);
    EXPECT_EQ(layout.lineCount(), 1);
    // `width()` reports the full line even where the quads are clipped to the box, so it can tell
    // that a text does not fit.
    EXPECT_GT(layout.width(), 400.0f);

    layout.layout(*atlas, question, 32, box, TextAlignment::UpperLeft, true);
    EXPECT_GE(layout.lineCount(), 3);
    EXPECT_LE(layout.width(), 400.0f);
    // Counting bytes is enough here because the question is plain ASCII.
    const auto letters = static_cast<std::size_t>(
        std::count_if(question, question + std::strlen(question), [](char c) { return c != ' '; }));
    // An exact count catches a letter lost at a line break as well as one drawn twice. The box is
    // 1000 high so that no line is clipped away.
    EXPECT_EQ(layout.quads().size(), letters) << "every letter on some line";

    layout.layout(*atlas, "Yes\nNo", 32, box, TextAlignment::UpperLeft, false);
    EXPECT_EQ(layout.lineCount(), 2);
    // The caret stands after "No" on the second line, and the box starts at y = 0, so its top is
    // exactly one line height down.
    EXPECT_NEAR(layout.caretTop().y, layout.lineHeight(), 1e-3f);

    // A word wider than the box breaks between its characters.
    layout.layout(*atlas, "Donaudampfschifffahrt", 32, {0, 0, 100, 1000}, TextAlignment::UpperLeft,
                  true);
    EXPECT_GE(layout.lineCount(), 3);
    EXPECT_LE(layout.width(), 100.0f);
}

TEST_F(Text, NonLatinTextGetsItsOwnGlyphs) {
    const Rect box{0, 0, 1000, 100};
    layout.layout(*atlas, "Zürich Ωmega", 32, box, TextAlignment::UpperLeft, false);
    // Twelve characters less the space. The umlaut and the omega take two bytes each, so a layout
    // that worked byte by byte would give 13.
    ASSERT_EQ(layout.quads().size(), 11u);
    // The umlaut is taller than the plain u: its dots sit above the x-height.
    layout.layout(*atlas, "u", 32, box, TextAlignment::UpperLeft, false);
    const float plain = ink().height;
    layout.layout(*atlas, "ü", 32, box, TextAlignment::UpperLeft, false);
    // If "ü" fell back to the plain letter, both heights would be equal.
    EXPECT_GT(ink().height, plain + 4.0f);
}

TEST_F(Text, AtlasRasterisesEachGlyphOnceAndStartsOverWhenFull) {
    const Rect box{0, 0, 1000, 100};
    layout.layout(*atlas, "Enter Country Code", 40, box, TextAlignment::MiddleLeft, false);
    const auto generation = atlas->generation();
    // Uses only letters of the first text and the same size. The size has to match, since a glyph
    // is requested by character and size together.
    layout.layout(*atlas, "Country Code", 40, box, TextAlignment::MiddleLeft, false);
    EXPECT_EQ(atlas->generation(), generation) << "nothing new to rasterise";

    // Laying out known glyphs again needs no memory.
    {
        // The block limits the count to this one call. The same text has already gone through this
        // layout and atlas, so whatever had to grow has grown; a first run could not be held to
        // zero.
        test::AllocationCounter allocations;
        layout.layout(*atlas, "Enter Country Code", 40, box, TextAlignment::MiddleLeft, false);
        EXPECT_EQ(allocations.count(), 0u);
    }

    FontLibrary small{WB_ASSET_DIR};
    // Room for one large capital but not two: at size 40 a capital is about 29 pixels tall, so a
    // second does not fit below the first. `small` is declared first and so outlives the atlas
    // built on its font.
    GlyphAtlas tiny(small.atlas("default")->font(), 48, 48);
    const GlyphAtlas::Glyph first = tiny.glyph(U'W', 40);
    EXPECT_GT(first.width, 0);
    const GlyphAtlas::Glyph second = tiny.glyph(U'M', 40);
    // A full atlas answers with a glyph of zero width and sets `full()`; it does not start over by
    // itself, that takes a call to `reset`.
    EXPECT_EQ(second.width, 0) << "no room left: not drawn";
    EXPECT_TRUE(tiny.full());
    tiny.reset();
    EXPECT_FALSE(tiny.full());
    // The same letter fits now, which shows that it was refused for lack of room and not because
    // the font has no such glyph.
    EXPECT_GT(tiny.glyph(U'M', 40).width, 0);
}

TEST(FontLibrary, UnknownAndUnsafeFontNamesFallBackToTheDefault) {
    FontLibrary fonts{WB_ASSET_DIR};
    GlyphAtlas* def = fonts.atlas("default");
    // The checks below compare pointers, and two nulls would also be equal.
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(fonts.atlas("NoSuchFont"), def);
    // A name that looks like a path gets the same answer as an unknown one: the default atlas, not
    // null.
    EXPECT_EQ(fonts.atlas("../../etc/passwd"), def);
}

} // namespace
} // namespace wb
