// Which runs of the 2D canvas draw their image smaller than its texels, the only ones whose
// pixels take in the image's smaller levels: the renderer samples the others from the
// full-size level alone.
#include "engine/render/Canvas2D.h"

#include "platform/services/ResourceStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wb {
namespace {

TEST(Canvas2D, AnImageRunIsMinifiedWhenAPixelStepCrossesMoreThanATexel) {
    Texture2D image;
    image.width = 64;
    image.height = 32;
    // A square of `side` pixels, turned by `degrees`, stretched `wide` times across.
    auto corners = [](float side, float degrees, float wide) {
        const float a = degrees * 3.14159265f / 180.0f;
        const Vector2 across{std::cos(a) * side * wide, std::sin(a) * side * wide};
        const Vector2 down{-std::sin(a) * side, std::cos(a) * side};
        const Vector2 o{100, 100};
        return std::array<Vector2, 4>{o, o + across, o + across + down, o + down};
    };
    struct Case {
        const char* what;
        std::array<Vector2, 4> corners;
        bool minified;
    } cases[] = {
        {"at its size", corners(32, 0, 2), false},
        {"larger", corners(100, 0, 2), false},
        {"a little larger, turned", corners(33, 30, 2), false},
        {"larger, turned a quarter", corners(40, 90, 2), false},
        {"smaller across only", corners(32, 0, 1.5f), true},
        {"smaller down only", corners(31, 0, 2.2f), true},
        {"smaller, turned", corners(20, 45, 2), true},
        {"flattened to nothing", corners(0, 0, 2), true},
    };
    for (const Case& c : cases) {
        Canvas2D canvas;
        canvas.imageCorners(c.corners, image);
        ASSERT_EQ(canvas.runs().size(), 1u);
        EXPECT_EQ(canvas.runs()[0].minified, c.minified) << c.what;
    }
    // One smaller quad makes its whole run take in the smaller levels.
    Canvas2D canvas;
    canvas.imageCorners(corners(32, 0, 2), image);
    canvas.imageCorners(corners(8, 0, 2), image);
    canvas.imageCorners(corners(32, 0, 2), image);
    ASSERT_EQ(canvas.runs().size(), 1u);
    EXPECT_TRUE(canvas.runs()[0].minified);
}

} // namespace
} // namespace wb
