// The round's HUD, results panel and pause overlay read back from real frames of the Wolf level
// at both shipped densities (100percent at 160 dpi, 200percent at 420): each where its layout
// puts it, twice as large at twice the density, over the game. The pictures stay in
// render-shots.
#include "app/Game.h"
#include "engine/render/Renderer.h"
#include "round/PauseOverlay.h"
#include "round/Round.h"
#include "round/RoundHud.h"
#include "round/RoundResults.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wb::test {
namespace {

namespace fs = std::filesystem;
using Pixel = std::array<std::uint8_t, 4>;

int brightness(Pixel p) {
    return (p[0] + p[1] + p[2]) / 3;
}

struct RoundPictures : ::testing::TestWithParam<float> {
    fs::path dir = fs::temp_directory_path() / ("wildbeast-round-" + std::to_string(::getpid()));
    std::unique_ptr<Game> game;
    std::unique_ptr<Renderer> renderer;
    RgbaImage picture;

    void SetUp() override {
        GameOptions options;
        options.scene = "Wolf";
        options.dataDir = dir.string();
        options.realtime = false;
        options.adsMode = "silent";
        options.dpi = GetParam();
        game = std::make_unique<Game>(options, "[]");
        std::string error;
        ASSERT_TRUE(game->start(error)) << error;
        renderer = Renderer::create(GlContextOptions{}, error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }
    template <class T> T& component(const char* object) {
        return *game->world().findObject(object)->getComponent<T>();
    }
    const RgbaImage& draw(const std::string& keepAs) {
        game->gui().setRecording(true);
        game->step();
        renderer->drawFrame(game->world(), &game->gui());
        renderer->capture(picture);
        std::error_code ec;
        fs::create_directories(WB_RENDER_SHOT_DIR, ec);
        std::string error;
        const std::string name =
            keepAs + "-" + std::to_string(static_cast<int>(GetParam())) + ".png";
        EXPECT_TRUE(writePng(picture, (fs::path(WB_RENDER_SHOT_DIR) / name).string(), error));
        return picture;
    }
    Pixel at(float x, float y) const {
        return picture.at(static_cast<int>(x), static_cast<int>(y));
    }
    float scale() const { return GetParam() > 210 ? 2.0f : 1.0f; }
    // Pixels within `r` that are much brighter than the panel behind them: its text.
    int lettersIn(const Rect& r) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                n += brightness(picture.at(x, y)) > 180 ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_P(RoundPictures, TheHudSitsTopLeftAtTheDensity) {
    game->step();
    const Rect hud = component<RoundHud>("Round").panel();
    EXPECT_FLOAT_EQ(hud.width, 190 * scale());
    EXPECT_FLOAT_EQ(hud.x, 16 * scale());
    draw("round-hud");
    // A dark translucent panel over the bright sky, and the sky beside it.
    const Pixel inside = at(hud.x + hud.width - 4, hud.y + hud.height - 4);
    const Pixel beside = at(hud.x + hud.width + 6, hud.y + hud.height - 4);
    EXPECT_LT(brightness(inside) + 60, brightness(beside));
    EXPECT_GT(beside[2], beside[0]) << "the sky";
    // The clock's digits in its top row, scaled with the density.
    const int digits = lettersIn({hud.x, hud.y, hud.width / 2, 48 * scale()});
    EXPECT_GT(digits, 150 * scale() * scale());
    EXPECT_LT(digits, 2000 * scale() * scale());
}

TEST_P(RoundPictures, TheResultsPanelInTheMiddle) {
    game->step();
    component<Round>("Round").timeLimit = 0.2f;
    for (int i = 0; i < 20; ++i) {
        game->step();
    }
    ASSERT_EQ(component<Round>("Round").state(), Round::State::Over);
    RoundResults& results = component<RoundResults>("Round");
    const Rect panel = results.panel();
    EXPECT_FLOAT_EQ(panel.width, 320 * scale());
    draw("round-results");
    EXPECT_LT(brightness(at(panel.x + 6, panel.y + 6)), 40) << "the panel's dark ground";
    // The selected "Play again" in orange, "Menu" in slate, each off its letters.
    const Rect again = results.buttonRect(RoundResults::kPlayAgain);
    const Rect menu = results.buttonRect(RoundResults::kMenu);
    const Pixel orange = at(again.x + 6, again.y + 6), slate = at(menu.x + 6, menu.y + 6);
    EXPECT_GT(orange[0], 200);
    EXPECT_LT(orange[2], 90);
    EXPECT_LT(slate[0], 90);
    EXPECT_GT(slate[2], slate[0]);
    EXPECT_GT(lettersIn(menu), 40 * scale() * scale()) << "its label";
    EXPECT_FLOAT_EQ(menu.height, 56 * scale());
    EXPECT_EQ(component<RoundHud>("Round").panel().width, 190 * scale());
}

TEST_P(RoundPictures, ThePauseOverlayDimsTheGame) {
    game->step();
    draw("round-playing");
    const Pixel sky = at(540, 500);
    game->world().services().play().pause();
    game->step();
    ASSERT_TRUE(component<PauseOverlay>("Pause").open());
    draw("round-pause");
    EXPECT_LT(brightness(at(540, 500)), brightness(sky) * 2 / 3) << "the game dimmed";
    const Rect resume = component<PauseOverlay>("Pause").buttonRect(PauseOverlay::kResume);
    const Pixel orange = at(resume.x + 6, resume.y + 6);
    EXPECT_GT(orange[0], 200);
    EXPECT_LT(orange[2], 90);
    EXPECT_FLOAT_EQ(resume.width, (300 - 40) * scale());
}

INSTANTIATE_TEST_SUITE_P(BothDensities, RoundPictures, ::testing::Values(160.0f, 420.0f));

} // namespace
} // namespace wb::test
