// What covers the game, read back from real frames: the on-screen controls over the Wolf level
// (the knob under its finger, a held button lighter than the others) and the interstitial over
// everything, with its close control once it shows. The pictures stay in render-shots.
#include "app/Game.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace wb::test {
namespace {

namespace fs = std::filesystem;
using Pixel = std::array<std::uint8_t, 4>;

int brightness(Pixel p) {
    return (p[0] + p[1] + p[2]) / 3;
}

struct Overlays : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("wildbeast-overlay-" + std::to_string(::getpid()));
    std::unique_ptr<Game> game;
    std::unique_ptr<Renderer> renderer;
    RgbaImage picture;

    void SetUp() override {
        GameOptions options;
        options.scene = "Wolf";
        options.dataDir = dir.string();
        options.realtime = false;
        options.adsMode = "fill:0.01";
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
    const RgbaImage& draw(const char* keepAs) {
        renderer->drawFrame(game->world(), &game->gui());
        renderer->capture(picture);
        std::error_code ec;
        fs::create_directories(WB_RENDER_SHOT_DIR, ec);
        std::string error;
        EXPECT_TRUE(writePng(picture, (fs::path(WB_RENDER_SHOT_DIR) / keepAs).string(), error));
        return picture;
    }
    Pixel at(Vector2 p) const { return picture.at(static_cast<int>(p.x), static_cast<int>(p.y)); }
    TouchControls& controls() {
        return *game->world().findObject("TouchControls")->getComponent<TouchControls>();
    }
    Vector2 button(const std::string& label) {
        for (std::size_t i = 0; i < controls().buttons.size(); ++i) {
            if (controls().buttons[i].label == label) {
                return controls().buttonArea(i).centre;
            }
        }
        ADD_FAILURE() << label;
        return {};
    }
};

TEST_F(Overlays, TheControlsShowTheirFingers) {
    game->step();
    const TouchControls::Circle stick = controls().stickArea();
    // Off the label's letters: a little below each button's centre.
    const Vector2 held = button("⚡") + Vector2(0, 45);
    const Vector2 idle = button("⬆") + Vector2(0, 45);
    const Vector2 grass = {900, 1100}; // right of the wolf, above the buttons
    draw("controls-idle.png");
    const int restingKnob = brightness(at(stick.centre));
    const int pushedSpotIdle = brightness(at({stick.centre.x, stick.centre.y - stick.radius}));
    EXPECT_GT(brightness(at(idle)), brightness(at(grass)) + 10) << "a translucent light button";
    EXPECT_NEAR(brightness(at(held)), brightness(at(idle)), 4);

    auto& touch = game->world().services().touchScreen();
    touch.next({1, Finger::Phase::Down, stick.centre});
    touch.next({1, Finger::Phase::Move, {stick.centre.x, stick.centre.y - stick.radius}});
    touch.next({2, Finger::Phase::Down, button("⚡")});
    game->step();
    draw("controls-held.png");
    EXPECT_GT(brightness(at({stick.centre.x, stick.centre.y - stick.radius})), pushedSpotIdle + 40)
        << "the knob follows the finger to the stick's rim";
    EXPECT_LT(brightness(at(stick.centre)), restingKnob - 40) << "and leaves the centre";
    EXPECT_GT(brightness(at(held)), brightness(at(idle)) + 15) << "the held button is lighter";
}

TEST_F(Overlays, TheInterstitialCoversEverythingAndItsCloseControlComes) {
    // Drawing on a software renderer is slow: the ad waits for the player, not the view time.
    SimulatedAdConfig config = game->ads().config();
    config.waitForPlayer = true;
    game->ads().setConfig(config);
    auto ad = game->ads().createInterstitial("unit");
    ad->load({});
    for (int i = 0; i < 2000 && !ad->isLoaded(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    game->step();
    draw("interstitial.png");
    // The creative's "Ad" mark, yellow, in the top-left corner; its dark blue above the play sign.
    const Pixel mark = picture.at(70, 110);
    EXPECT_GT(mark[0], 200);
    EXPECT_GT(mark[1], 160);
    EXPECT_LT(mark[2], 120);
    const Pixel sky = picture.at(540, 300);
    EXPECT_LT(brightness(sky), 90);
    EXPECT_GT(sky[2], sky[0]);
    // No on-screen control shows through.
    EXPECT_LT(brightness(at(button("⚡") + Vector2(0, 45))), 140);
    const Rect close = game->adOverlay().closeRect();
    const Vector2 closeEdge{close.x + 20, close.y + close.height / 2};
    const int before = brightness(at(closeEdge));
    for (int i = 0; i < 61; ++i) {
        game->step();
    }
    ASSERT_TRUE(game->adOverlay().closeVisible());
    draw("interstitial-close.png");
    EXPECT_GT(std::abs(brightness(at(closeEdge)) - before), 30) << "the close control is there";
}

} // namespace
} // namespace wb::test
