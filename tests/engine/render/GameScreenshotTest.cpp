// A run makes its renderer only when a picture is asked for: without screenshots nothing of
// SDL or OpenGL starts, and a frame costs what it costs headless.
#include "app/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace wb {
namespace {

namespace fs = std::filesystem;

struct GameScreenshots : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("wildbeast-shots-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    GameOptions options() const {
        GameOptions o;
        o.scene = "Wolf";
        o.realtime = false;
        o.frames = 3;
        o.screenWidth = 90;
        o.screenHeight = 160;
        o.dataDir = (dir / "data").string();
        return o;
    }
};

TEST_F(GameScreenshots, OnlyARunThatAsksForAPictureMakesARenderer) {
    {
        Game game(options(), "");
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        game.run();
        EXPECT_EQ(game.renderer(), nullptr);
    }
    GameOptions o = options();
    o.screenshots = {{1, (dir / "one.png").string()}};
    Game game(o, "");
    std::string error;
    ASSERT_TRUE(game.start(error)) << error;
    ASSERT_NE(game.renderer(), nullptr);
    game.run();
    EXPECT_TRUE(fs::exists(dir / "one.png"));
}

// The start screen's globe is decoded only by a run that draws it.
TEST_F(GameScreenshots, AHeadlessRunDecodesNoPicture) {
    for (bool drawn : {false, true}) {
        GameOptions o = options();
        o.scene = "Start";
        o.settings.ipLookupUrl = "http://127.0.0.1:9/";
        if (drawn) {
            o.screenshots = {{1, (dir / "start.png").string()}};
        }
        Game game(o, "");
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        game.run();
        auto globe = game.resources().load<Texture2D>("200percent/globe");
        ASSERT_TRUE(globe);
        EXPECT_EQ(globe->decoded(), drawn);
    }
}

// A run whose only reader of the GUI's draws is a screenshot records them on the pictured frame
// alone, and the picture is the one a run recording every frame takes.
TEST_F(GameScreenshots, TheGuiIsRecordedOnlyOnThePicturedFrame) {
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string pictures[2];
    for (bool everyFrame : {false, true}) {
        GameOptions o = options();
        o.frames = 4;
        o.guiDrawsReadOutside = everyFrame;
        const fs::path shot = dir / (everyFrame ? "every.png" : "pictured.png");
        o.screenshots = {{2, shot.string()}};
        Game game(o, "");
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        std::vector<bool> recorded;
        while (game.step()) {
            recorded.push_back(game.gui().recording());
        }
        recorded.push_back(game.gui().recording());
        game.finish();
        EXPECT_EQ(recorded, (everyFrame ? std::vector<bool>(4, true)
                                        : std::vector<bool>{false, false, true, false}));
        pictures[everyFrame] = bytes(shot);
        ASSERT_FALSE(pictures[everyFrame].empty());
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

} // namespace
} // namespace wb
