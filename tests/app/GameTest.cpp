// One run of the game: how long its frames are, and what the command line decides about that
// and about the demo.
#include "app/Game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <unistd.h>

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

// The render scale: a number from 0.5 to 1 or auto (0), from the command line or the config's
// renderScale, the command line first; 1 when neither says.
TEST(GameOptions, TheRenderScaleComesFromTheCommandLineOrTheConfig) {
    EXPECT_EQ(parsed({}).renderScale, 1.0f);
    EXPECT_EQ(parsed({"--render-scale", "0.75"}).renderScale, 0.75f);
    EXPECT_EQ(parsed({"--render-scale", "auto"}).renderScale, 0.0f);
    for (const char* bad : {"0.4", "1.01", "0", "nan", "", "0.5x", "Auto"}) {
        std::vector<const char*> args = {"wildbeast", "--render-scale", bad};
        GameOptions o;
        std::string error;
        EXPECT_FALSE(parseGameOptions(static_cast<int>(args.size()), args.data(), o, error)) << bad;
    }
    const fs::path config = fs::temp_directory_path() /
                            ("wildbeast-render-scale-" + std::to_string(::getpid()) + ".json");
    std::ofstream(config) << R"({"renderScale": "0.5"})";
    const std::string path = config.string();
    EXPECT_EQ(parsed({"--config", path.c_str()}).renderScale, 0.5f);
    EXPECT_EQ(parsed({"--config", path.c_str(), "--render-scale", "auto"}).renderScale, 0.0f);
    std::ofstream(config) << R"({"renderScale": "2"})";
    std::vector<const char*> args = {"wildbeast", "--config", path.c_str()};
    GameOptions o;
    std::string error;
    EXPECT_FALSE(parseGameOptions(static_cast<int>(args.size()), args.data(), o, error));
    EXPECT_NE(error.find("renderScale"), std::string::npos) << error;
    fs::remove(config);
}

// A measured frame lasts as long as the wall clock says, up to the longest frame; a fixed one
// lasts exactly --dt however slow the machine is.
// The texts --screen, --screenshot and --ads take are those of their patterns, written here as
// regular expressions and checked against the parser's answer for each case.
TEST(GameOptions, ScreenShotAndAdsTextsAreTheirPatterns) {
    struct Case {
        const char* option;
        const char* pattern;
        std::vector<std::string> texts;
    } cases[] = {
        {"--screen",
         "([1-9][0-9]{0,4})x([1-9][0-9]{0,4})",
         {"1080x1920", "1x1", "99999x99999", "100000x1", "0x10", "10x0", "01x10", "x10", "10x",
          "10x10x10", "10X10", "10 x10", "1e3x10", "-1x10", "+1x10"}},
        {"--screenshot",
         "([0-9]{1,9}):(.+)",
         {"0:a.png", "123456789:a", "1234567890:a", ":a", "1:", "a:1", "1::", "1:a:b", "01:x",
          "1:a\nb", "1:a\rb", "-1:a", "1 :a"}},
        {"--ads",
         "fill(:[0-9]+(\\.[0-9]+)?)?|fail:.+|silent",
         {"fill", "fill:", "fill:0", "fill:0.5", "fill:.5", "fill:5.", "fill:1.2.3", "fill:1e3",
          "fail:", "fail:No fill", "fail:a\nb", "silent", "silent2", "Silent", "fil", ""}},
    };
    for (const Case& c : cases) {
        const std::regex pattern(c.pattern);
        for (const std::string& text : c.texts) {
            std::vector<const char*> args = {"wildbeast", c.option, text.c_str()};
            GameOptions o;
            std::string error;
            const bool accepted =
                parseGameOptions(static_cast<int>(args.size()), args.data(), o, error);
            EXPECT_EQ(accepted, std::regex_match(text, pattern)) << c.option << " " << text;
        }
    }
    GameOptions o = parsed({"--screen", "270x480", "--screenshot", "12:a:b.png"});
    EXPECT_EQ(o.screenWidth, 270);
    EXPECT_EQ(o.screenHeight, 480);
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].frame, 12);
    EXPECT_EQ(o.screenshots[0].path, "a:b.png");
}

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
