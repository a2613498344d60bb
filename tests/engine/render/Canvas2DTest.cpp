// Which runs of the 2D canvas draw their image smaller than its texels, the only ones whose
// pixels take in the image's smaller levels: the renderer samples the others from the
// full-size level alone; and how a round image is cut to what shows of it.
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

// A 64 x 64 round image as the touch controls' are: a disc of one colour to radius 20, a
// brighter ring to 28, clear beyond; `corner` also sets one opaque texel in a corner, `mark`
// draws a mark in the disc, right of the centre (as the stick's arrows are), from radius 12.
Texture2D roundImage(bool corner = false, bool mark = false) {
    Texture2D image;
    image.width = image.height = 64;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float r = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
            const bool marked = mark && x >= 44 && x < 50 && y >= 29 && y < 35;
            const std::uint8_t a = marked ? 255 : r < 20 ? 100 : r < 28 ? 200 : 0;
            image.rgba.insert(image.rgba.end(), {200, 120, 40, a});
        }
    }
    if (corner) {
        image.rgba[3] = 255;
    }
    return image;
}

float triangleArea(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

// Whether one of the canvas's triangles covers `p`.
bool covered(const Canvas2D& canvas, Vector2 p) {
    const auto v = canvas.vertices();
    const auto side = [&](const Vertex2D& a, const Vertex2D& b) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const float s0 = side(v[i], v[i + 1]), s1 = side(v[i + 1], v[i + 2]),
                    s2 = side(v[i + 2], v[i]);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) {
            return true;
        }
    }
    return false;
}

TEST(Canvas2D, ARoundImageIsARingSampledAroundAPlainMiddle) {
    const Texture2D image = roundImage();
    // Drawn at two pixels per texel, and smaller than its texels (7 pixels per 8), where
    // sampling blends its smaller levels too and so reaches up to 3 texels (4.24 on the
    // diagonal) past the point sampled rather than 1.
    struct Case {
        const char* what;
        float side;
        bool minified;
        float reach; // texels
    } cases[] = {{"larger", 128, false, 1.42f}, {"smaller", 56, true, 4.25f}};
    const SrgbColor tint{0.5f, 1.0f, 1.0f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float s = c.side / 64; // pixels per texel
        Canvas2D canvas;
        canvas.imageCorners({Vector2{100, 100},
                             {100 + c.side, 100},
                             {100 + c.side, 100 + c.side},
                             {100, 100 + c.side}},
                            image, tint);
        ASSERT_EQ(canvas.runs().size(), 2u);
        const QuadRun& ring = canvas.runs()[0];
        const QuadRun& middle = canvas.runs()[1];
        EXPECT_EQ(ring.source, QuadSource::Texture);
        EXPECT_EQ(ring.minified, c.minified);
        EXPECT_EQ(middle.source, QuadSource::Solid);
        const auto v = canvas.vertices();
        const Vector2 centre{100 + c.side / 2, 100 + c.side / 2};
        float area = 0;
        for (std::size_t i = 0; i < v.size(); i += 3) {
            area += triangleArea(v[i], v[i + 1], v[i + 2]);
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Each corner samples where it stands on the image.
            EXPECT_NEAR(v[i].u, (v[i].x - 100) / c.side, 1e-5f);
            EXPECT_NEAR(v[i].v, (v[i].y - 100) / c.side, 1e-5f);
            if (i >= middle.firstVertex) {
                // No sample of the plain middle reaches a texel of the ring.
                EXPECT_LE(std::hypot(v[i].x - centre.x, v[i].y - centre.y), (20 - c.reach) * s);
                // Its colour is its texels' times the tint.
                EXPECT_NEAR(v[i].r, 200 / 255.0f * 0.5f, 1e-6f);
                EXPECT_NEAR(v[i].g, 120 / 255.0f, 1e-6f);
                EXPECT_NEAR(v[i].a, 100 / 255.0f * 0.5f, 1e-6f);
            }
        }
        // Every pixel that a texel of the ring reaches is drawn.
        for (int k = 0; k < 360; ++k) {
            const float a = float(k) * 3.14159265f / 180.0f, r = (28 + c.reach) * s;
            EXPECT_TRUE(covered(canvas, {centre.x + r * std::cos(a), centre.y + r * std::sin(a)}))
                << k << " degrees";
        }
        // ... and little more: the image's disc, not its square.
        const float disc = 3.14159f * (28 + c.reach) * (28 + c.reach) * s * s;
        EXPECT_GT(area, disc);
        EXPECT_LT(area, 1.15f * disc);
    }
}

// With a mark inside, the plain middle keeps a sample's reach from the mark, and reaches as
// far as the disc allows elsewhere.
TEST(Canvas2D, ARoundImageWithAMarkHasAPlainMiddleAroundIt) {
    const Texture2D image = roundImage(false, true);
    Canvas2D canvas;
    canvas.imageCorners({Vector2{0, 0}, {128, 0}, {128, 128}, {0, 128}}, image);
    ASSERT_EQ(canvas.runs().size(), 2u);
    const QuadRun& middle = canvas.runs()[1];
    ASSERT_EQ(middle.source, QuadSource::Solid);
    float farthest = 0;
    for (std::size_t i = middle.firstVertex; i < canvas.vertices().size(); ++i) {
        const Vertex2D& p = canvas.vertices()[i];
        const float x = p.x / 2 - 32, y = p.y / 2 - 32; // texels from the centre
        // No sample of the middle reaches the mark's texels (centres from x 12.5, |y| < 3).
        EXPECT_FALSE(x > 12.5f - 1.42f && std::fabs(y) < 2.5f + 1.42f) << x << ", " << y;
        farthest = std::max(farthest, std::hypot(x, y));
    }
    EXPECT_GT(farthest, 17.0f) << "away from the mark the middle fills the disc";
}

TEST(Canvas2D, AnImageThatIsNotRoundOrNotAParallelogramStaysOneQuad) {
    const Texture2D round = roundImage(), cornered = roundImage(true);
    Texture2D unread; // no pixels to tell its shape by
    unread.width = unread.height = 64;
    const std::array<Vector2, 4> square{Vector2{0, 0}, {128, 0}, {128, 128}, {0, 128}};
    struct Case {
        const char* what;
        const Texture2D& image;
        std::array<Vector2, 4> corners;
    } cases[] = {
        {"an opaque corner", cornered, square},
        {"pixels unknown", unread, square},
        {"a trapezoid", round, {Vector2{0, 0}, {128, 0}, {100, 128}, {28, 128}}},
    };
    for (const Case& c : cases) {
        Canvas2D canvas;
        canvas.imageCorners(c.corners, c.image);
        ASSERT_EQ(canvas.runs().size(), 1u) << c.what;
        EXPECT_EQ(canvas.vertices().size(), 6u) << c.what;
    }
}

} // namespace
} // namespace wb
