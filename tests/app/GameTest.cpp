// One run of the game: how long its frames are, and what the command line decides about that
// and about the demo.
#include "app/Game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

GameOptions parsed(std::vector<const char*> args) {
    args.insert(args.begin(), "wildbeast");
    GameOptions o;
    std::string error;
    EXPECT_TRUE(parseGameOptions(static_cast<int>(args.size()), args.data(), o, error)) << error;
    return o;
}

TEST(GameOptions, FramesAreMeasuredWhereTheWallClockRulesAndDemosKeepToThemselves) {
    struct Case {
        std::vector<const char*> args;
        bool measured;
    } cases[] = {
        {{}, true}, // realtime is the default pace
        {{"--window"}, true},
        {{"--pace", "realtime"}, true},
        {{"--pace", "realtime", "--dt", "0.02"}, false},
        {{"--pace", "fast"}, false},
        {{"--window", "--pace", "fast"}, true}, // a player's window runs on the wall clock
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsed(c.args).measuredFrameTime, c.measured)
            << (c.args.empty() ? "" : c.args.back());
    }
    setenv("XDG_DATA_HOME", "/nowhere/data", 1);
    EXPECT_EQ(parsed({}).dataDir, "/nowhere/data/wildbeast");
    EXPECT_FALSE(parsed({}).demo) << "without --demo nothing plays for the player";
    EXPECT_TRUE(parsed({"--demo"}).demo);
    EXPECT_EQ(parsed({"--demo"}).dataDir, "/nowhere/data/wildbeast-demo");
    EXPECT_EQ(parsed({"--demo", "--data-dir", "/d"}).dataDir, "/d");
    unsetenv("XDG_DATA_HOME");
}

// A measured frame lasts as long as the wall clock says, up to the longest frame; a fixed one
// lasts exactly --dt however slow the machine is.
TEST(GameFrames, SlowFramesKeepGameTimeWithTheWallClockUnlessTheFrameTimeIsFixed) {
    const fs::path dir =
        fs::temp_directory_path() / ("wildbeast-frames-" + std::to_string(::getpid()));
    for (bool measured : {true, false}) {
        SCOPED_TRACE(measured ? "measured" : "fixed");
        GameOptions options;
        options.scene = "Wolf";
        options.dataDir = dir.string();
        options.realtime = false;
        options.adsMode = "silent";
        options.measuredFrameTime = measured;
        Game game(options, "");
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        int sleepMs = 0;
        game.world().addFrameStartHook(
            [&] { std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs)); });
        game.step();
        EXPECT_FLOAT_EQ(game.world().services().clock().frameTime(), options.frameTime)
            << "the first frame";
        sleepMs = 40;
        game.step(); // sleeps 40 ms: the next frame comes that much later
        game.step();
        const float slow = game.world().services().clock().frameTime();
        sleepMs = 250;
        game.step();
        game.step();
        const float stalled = game.world().services().clock().frameTime();
        sleepMs = 0;
        if (measured) {
            EXPECT_GE(slow, 0.04f);
            EXPECT_LT(slow, options.kLongestFrame);
            EXPECT_EQ(stalled, options.kLongestFrame) << "a stall counts as the longest frame";
            // Game time as of each frame's start adds up the frames before it.
            EXPECT_NEAR(game.world().services().clock().gameTime(),
                        options.frameTime + 2 * slow + options.kLongestFrame, 0.05f);
        } else {
            EXPECT_EQ(slow, options.frameTime);
            EXPECT_EQ(stalled, options.frameTime);
            EXPECT_FLOAT_EQ(game.world().services().clock().gameTime(), 4 * options.frameTime);
        }
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace wb::test
