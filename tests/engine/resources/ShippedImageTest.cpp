// Generated images under assets/ read back with the sizes and the content the game relies on:
// the globe's map is equirectangular with the left edge at lng -180 and the top at lat +90, and
// the flags drawn by the flag generator itself match the set's, the touch controls are translucent
// white, and the interstitial's images have their marks.
#include "engine/EngineLog.h"
#include "engine/resources/DirectoryResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace wb::test {
namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba pixel(const Texture2D& t, int x, int y) {
    const auto* p = &t.pixels()[(static_cast<std::size_t>(y) * t.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class ShippedImages : public ::testing::Test {
protected:
    EngineLog log;
    DirectoryResources assets{WB_ASSET_DIR, log};
};

enum class Surface { Sea, Green, Dry, Ice };

bool looksLike(Surface s, Rgba c) {
    switch (s) {
    case Surface::Sea:
        return c.b > c.r + 60 && c.b > c.g + 20;
    case Surface::Green:
        return c.g > c.r + 20 && c.g > c.b + 40;
    case Surface::Dry:
        return c.r > c.b + 40 && c.r >= c.g && c.g > c.b;
    case Surface::Ice:
        return c.r > 200 && c.g > 200 && c.b > 200;
    }
    return false;
}

TEST_F(ShippedImages, GlobeMapIsEquirectangularFromTheDateLineAndTheNorthPole) {
    struct Place {
        const char* name;
        double lng, lat;
        Surface surface;
    };
    const Place places[] = {
        {"Germany", 10.45, 51.17, Surface::Green},
        {"Brazil", -52.0, -10.0, Surface::Green},
        {"eastern Siberia", 165.0, 66.0, Surface::Green},
        {"Algeria", 2.0, 26.0, Surface::Dry},
        {"Australia", 134.0, -25.0, Surface::Dry},
        {"Antarctica", 0.0, -85.0, Surface::Ice},
        {"the South Pole", -120.0, -89.9, Surface::Ice},
        {"the North Atlantic", -30.0, 30.0, Surface::Sea},
        {"the Pacific by the date line", -178.0, 0.0, Surface::Sea},
        {"the Arctic Ocean", 0.0, 88.0, Surface::Sea},
    };
    struct Density {
        const char* path;
        int width, height;
    };
    for (const Density d :
         {Density{"100percent/globe", 1024, 512}, Density{"200percent/globe", 2048, 1024}}) {
        SCOPED_TRACE(d.path);
        auto map = assets.load<Texture2D>(d.path);
        ASSERT_TRUE(map);
        ASSERT_EQ(map->width, d.width);
        ASSERT_EQ(map->height, d.height);
        for (const Place& p : places) {
            int x = static_cast<int>((p.lng + 180.0) / 360.0 * d.width);
            int y = static_cast<int>((90.0 - p.lat) / 180.0 * d.height);
            Rgba c = pixel(*map, x, y);
            EXPECT_TRUE(looksLike(p.surface, c)) << p.name << " at (" << x << ", " << y << ") is "
                                                 << c.r << "," << c.g << "," << c.b;
            EXPECT_EQ(c.a, 255) << p.name;
        }
    }
}

// The set lacks the Netherlands Antilles; the generator draws it at the other flags' sizes: white,
// a red vertical band, a blue horizontal band with white stars over it.
TEST_F(ShippedImages, NetherlandsAntillesFlagIsDrawnAtBothDensities) {
    for (const char* density : {"100percent", "200percent"}) {
        SCOPED_TRACE(density);
        auto flag = assets.load<Texture2D>(std::string(density) + "/flags/AN");
        auto reference = assets.load<Texture2D>(std::string(density) + "/flags/DE");
        ASSERT_TRUE(flag);
        ASSERT_TRUE(reference);
        EXPECT_EQ(flag->width, reference->width);
        EXPECT_EQ(flag->height, reference->height);
        const int w = flag->width, h = flag->height;
        auto is = [](Rgba c, int r, int g, int b) {
            return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40;
        };
        EXPECT_TRUE(is(pixel(*flag, w / 8, h / 8), 255, 255, 255)) << "white field";
        EXPECT_TRUE(is(pixel(*flag, w / 2, h / 10), 220, 23, 29)) << "red band, top";
        EXPECT_TRUE(is(pixel(*flag, w / 2, h - 1 - h / 10), 220, 23, 29)) << "red band, bottom";
        EXPECT_TRUE(is(pixel(*flag, w / 16, h / 2), 1, 42, 135)) << "blue band, left";
        EXPECT_TRUE(is(pixel(*flag, w - 1 - w / 16, h / 2), 1, 42, 135)) << "blue band, right";
        // The stars: white pixels inside the blue band.
        int white = 0;
        for (int y = h * 3 / 8; y < h * 5 / 8; ++y) {
            for (int x = 0; x < w; ++x) {
                white += is(pixel(*flag, x, y), 255, 255, 255);
            }
        }
        EXPECT_GE(white, 5);
    }
}

// Every flag is framed by a light line inside its edge, so that a dark band (Germany's black)
// still shows where the flag ends on the start screen's dark corner.
TEST_F(ShippedImages, EveryFlagHasALightFrameAtBothDensities) {
    for (const char* density : {"100percent", "200percent"}) {
        SCOPED_TRACE(density);
        const auto dir = std::filesystem::path(WB_ASSET_DIR) / density / "flags";
        int flags = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string code = entry.path().stem().string();
            auto flag = assets.load<Texture2D>(std::string(density) + "/flags/" + code);
            ASSERT_TRUE(flag) << code;
            ++flags;
            const int w = flag->width, h = flag->height;
            for (const auto& [x, y] :
                 {std::pair{w / 2, 0}, std::pair{w / 2, h - 1}, std::pair{0, h / 2},
                  std::pair{w - 1, h / 2}, std::pair{0, 0}, std::pair{w - 1, h - 1}}) {
                const Rgba c = pixel(*flag, x, y);
                EXPECT_TRUE(std::min({c.r, c.g, c.b}) > 190 && c.a > 230)
                    << code << " at " << x << "," << y << ": " << c.r << " " << c.g << " " << c.b
                    << " " << c.a;
            }
        }
        EXPECT_GT(flags, 200);
    }
}

// The touch controls are white with straight alpha, see-through everywhere so the scene shows
// under them, clear outside their circle, and the 200 % set is the 100 % set at twice the size.
TEST_F(ShippedImages, TouchControlsAreTranslucentWhiteAtBothDensities) {
    struct Control {
        const char* name;
        int size;
    };
    for (const Control c : {Control{"stick_base", 144}, Control{"stick_knob", 64},
                            Control{"button", 80}, Control{"button_pressed", 80}}) {
        for (int scale : {1, 2}) {
            std::string path =
                std::string(scale == 1 ? "100percent" : "200percent") + "/touch/" + c.name;
            SCOPED_TRACE(path);
            auto image = assets.load<Texture2D>(path);
            ASSERT_TRUE(image);
            const int n = c.size * scale;
            ASSERT_EQ(image->width, n);
            ASSERT_EQ(image->height, n);
            int maxAlpha = 0;
            bool allWhite = true;
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x) {
                    Rgba p = pixel(*image, x, y);
                    allWhite = allWhite && p.r == 255 && p.g == 255 && p.b == 255;
                    maxAlpha = std::max(maxAlpha, p.a);
                }
            }
            EXPECT_TRUE(allWhite) << "a coloured pixel would fringe when filtered";
            EXPECT_LT(maxAlpha, 255) << "must stay see-through";
            EXPECT_GT(maxAlpha, 100) << "must be visible";
            EXPECT_EQ(pixel(*image, 0, 0).a, 0);
            EXPECT_EQ(pixel(*image, n - 1, n - 1).a, 0);
            EXPECT_GT(pixel(*image, n / 2, n / 2).a, 0) << "the inside is faintly filled";
        }
    }
    // The stick's ring is stronger than its middle, so the knob reads on top of it.
    auto base = assets.load<Texture2D>("100percent/touch/stick_base");
    ASSERT_TRUE(base);
    EXPECT_GT(pixel(*base, 72, 3).a, 2 * pixel(*base, 72, 72).a);
}

// The interstitial: an opaque portrait creative with its "Ad" mark top left and a plain top-right
// corner for the close control; the close control is a round, partly see-through button.
TEST_F(ShippedImages, InterstitialCreativeAndCloseControl) {
    auto ad = assets.load<Texture2D>("ads/interstitial");
    ASSERT_TRUE(ad);
    ASSERT_EQ(ad->width, 1080);
    ASSERT_EQ(ad->height, 1920);
    int amber = 0;
    for (int y = 48; y < 124; ++y) {
        for (int x = 48; x < 180; ++x) {
            Rgba p = pixel(*ad, x, y);
            amber += p.r > 200 && p.g > 160 && p.b < 120;
        }
    }
    EXPECT_GT(amber, 132 * 76 / 2) << "the Ad mark";
    Rgba corner = pixel(*ad, 1079, 0);
    for (int y = 0; y < 200; y += 4) {
        for (int x = 880; x < 1080; x += 4) {
            Rgba p = pixel(*ad, x, y);
            ASSERT_EQ(p.a, 255);
            ASSERT_LT(
                std::abs(p.r - corner.r) + std::abs(p.g - corner.g) + std::abs(p.b - corner.b), 24)
                << "top-right corner not plain at " << x << ", " << y;
        }
    }
    auto close = assets.load<Texture2D>("ads/close");
    ASSERT_TRUE(close);
    ASSERT_EQ(close->width, close->height);
    const int n = close->width;
    EXPECT_GE(n, 96);
    EXPECT_EQ(pixel(*close, 0, 0).a, 0);
    Rgba centre = pixel(*close, n / 2, n / 2);
    EXPECT_TRUE(centre.r > 230 && centre.a == 255) << "white cross";
    Rgba disc = pixel(*close, n / 2, n / 5);
    EXPECT_TRUE(disc.r < 60 && disc.a > 100 && disc.a < 255) << "dark see-through disc";
}

} // namespace
} // namespace wb::test
