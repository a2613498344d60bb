// A run makes its renderer only when a picture is asked for: without screenshots nothing of
// SDL or OpenGL starts, and a frame costs what it costs headless.
#include "app/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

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

} // namespace
} // namespace wb
