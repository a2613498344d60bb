// The game's pause as the world's frame sees it: game time stands still from the frame after it
// is asked for, only the classes that step while paused step, the runs wait, a measured frame
// adds nothing to a stopped one, a scene load and an interstitial end or refuse it, and a focus
// loss is told to the game for one frame.
#include "support/TestWorld.h"

#include "platform/services/PlayControl.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

class Counter : public Component {
public:
    int frames = 0;
    float seenTime = 0;
    void onFrame() override {
        ++frames;
        seenTime += runtime().clock().frameTime();
    }
};

class PausedCounter : public Counter {
public:
    static constexpr bool kStepsWhilePaused = true;
};

Run waitFrames(int& resumed) {
    for (;;) {
        co_await WaitNextFrame{};
        ++resumed;
    }
}

struct PlayStateTest : ::testing::Test {
    TestWorld tw;
    Counter* game = nullptr;
    PausedCounter* overlay = nullptr;
    int runSteps = 0;
    PlayControl& play() { return tw.world.services().play(); }
    void SetUp() override {
        tw.scene("Level", [&](World& w) {
            game = &w.createObject("Creature").addComponent<Counter>();
            overlay = &w.createObject("Overlay").addComponent<PausedCounter>();
        });
        tw.step();
        game->startRun(waitFrames(runSteps));
        tw.step();
    }
};

TEST_F(PlayStateTest, GameTimeStandsStillFromTheNextFrameAndOnlyPausedStepsRun) {
    const Clock& clock = tw.world.services().clock();
    const int gameFrames = game->frames, overlayFrames = overlay->frames, runs = runSteps;
    ASSERT_TRUE(play().pause());
    EXPECT_FALSE(play().paused()) << "this frame keeps its time";
    const double before = clock.preciseGameTime() + TestWorld::kFrameTime;
    tw.steps(30);
    EXPECT_TRUE(play().paused());
    EXPECT_EQ(clock.frameTime(), 0.0f);
    EXPECT_NEAR(clock.preciseGameTime(), before, 1e-9) << "where the last running frame ended";
    EXPECT_EQ(game->frames, gameFrames) << "the level's objects wait";
    EXPECT_EQ(runSteps, runs) << "and so do their runs";
    EXPECT_EQ(overlay->frames, overlayFrames + 30) << "the overlay steps";
    EXPECT_EQ(tw.world.services().frameClock().nextFrameStart(), clock.preciseGameTime())
        << "nothing to mix";

    // A measured frame (a window) after a stopped one adds no time to it.
    tw.world.stepMeasured(0.05f);
    EXPECT_NEAR(clock.preciseGameTime(), before, 1e-9);

    play().resume();
    EXPECT_TRUE(play().paused()) << "until the next frame";
    tw.step();
    EXPECT_FALSE(play().paused());
    EXPECT_NEAR(clock.preciseGameTime(), before, 1e-9) << "time runs on from where it stood";
    EXPECT_EQ(clock.frameTime(), TestWorld::kFrameTime);
    EXPECT_EQ(game->frames, gameFrames + 1);
    EXPECT_EQ(runSteps, runs + 1);
    tw.step();
    EXPECT_NEAR(clock.preciseGameTime(), before + TestWorld::kFrameTime, 1e-6);
}

TEST_F(PlayStateTest, ALoadEndsThePauseAndAnInterstitialRefusesIt) {
    play().pause();
    tw.step();
    ASSERT_TRUE(play().paused());
    tw.scene("Menu", [](World& w) { w.createObject("Nothing"); });
    EXPECT_FALSE(play().paused());
    tw.step();
    EXPECT_FALSE(play().paused()) << "the pause asked for in the last scene is gone";

    tw.world.services().combinedInput().setPaused(true); // what an interstitial does
    EXPECT_TRUE(play().covered());
    EXPECT_FALSE(play().pause());
    tw.step();
    EXPECT_FALSE(play().paused());
    tw.world.services().combinedInput().setPaused(false);
    EXPECT_TRUE(play().pause());
    tw.step();
    EXPECT_TRUE(play().paused());
}

TEST_F(PlayStateTest, AFocusLossIsToldForOneFrame) {
    EXPECT_FALSE(play().focusLost());
    tw.world.services().playState().reportFocusLost();
    EXPECT_FALSE(play().focusLost()) << "seen by the next frame";
    tw.step();
    EXPECT_TRUE(play().focusLost());
    tw.step();
    EXPECT_FALSE(play().focusLost());
}

} // namespace
} // namespace wb::test
