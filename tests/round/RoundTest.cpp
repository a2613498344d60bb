// A level's round with small stand-ins for what it counts: it ends at its time limit with the
// results panel and keeps the best across starts (higher scores first, then the faster), ends
// early once every one is done, stops its clock while paused or under an interstitial, and the
// results' buttons are reached by keys and fingers. A steady playing frame allocates nothing.
#include "round/Round.h"
#include "engine/gui/RecordingGui.h"
#include "engine/input/CombinedInput.h"
#include "engine/input/ScriptedInput.h"
#include "hunt/HuntTarget.h"
#include "round/PauseOverlay.h"
#include "round/RoundHud.h"
#include "round/RoundResults.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include "platform/services/Fullscreen.h"
#include "platform/services/PlayControl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wb::test {
namespace {

// Done from a given frame of its own on.
class Mark : public HuntTarget {
public:
    int doneAfter = -1; // frames; -1: never
    int frames = 0;
    void onFrame() override { ++frames; }
    bool done() const override { return doneAfter >= 0 && frames >= doneAfter; }
    const char* stateName() const override { return done() ? "down" : "wander"; }
};

struct RoundTest : ::testing::Test {
    TestWorld tw;
    RecordingGui gui{tw.world.services().screenState()};
    Round* round = nullptr;
    RoundResults* results = nullptr;
    PauseOverlay* pause = nullptr;
    std::vector<std::string> loads;

    void SetUp() override {
        tw.world.services().screenState().set(1080, 1920, 420);
        tw.world.services().setGui(&gui);
        gui.setRecording(true);
        tw.world.setSceneSource([this](std::string_view name, std::string&) -> World::ScenePlan {
            loads.emplace_back(name);
            return [](World& w) { w.createObject("Empty"); };
        });
    }
    // A level with a round of `limit` seconds and one mark per entry of `doneAfter`.
    void level(float limit, std::vector<int> doneAfter) {
        tw.scene("Wolf", [&](World& w) {
            for (int frames : doneAfter) {
                w.createObject("Prey").addComponent<Mark>().doneAfter = frames;
            }
            SceneObject& o = w.createObject("Round");
            round = &o.addComponent<Round>();
            round->timeLimit = limit;
            o.addComponent<RoundHud>();
            results = &o.addComponent<RoundResults>();
            pause = &w.createObject("Pause").addComponent<PauseOverlay>();
        });
    }
    bool drawn(std::string_view text) const {
        const auto draws = gui.repaintDraws();
        return std::any_of(draws.begin(), draws.end(),
                           [&](const GuiDraw& d) { return d.text == text; });
    }
    PrefStore& prefs() { return tw.world.services().prefs(); }
};

TEST_F(RoundTest, TheTimeLimitEndsTheRoundWithTheResultsAndTheBestIsKeptAcrossStarts) {
    level(2.0f, {30, -1});
    tw.steps(119);
    EXPECT_EQ(round->state(), Round::State::Playing);
    EXPECT_EQ(round->score(), 1);
    EXPECT_EQ(round->total(), 2);
    EXPECT_GT(round->secondsLeft(), 0.0f);
    EXPECT_TRUE(drawn("0:01"));
    EXPECT_TRUE(drawn("Caught 1 / 2"));
    EXPECT_TRUE(drawn("Best \xE2\x80\x94")) << "nothing kept yet";
    EXPECT_FALSE(results->shown());
    tw.step();
    EXPECT_EQ(round->state(), Round::State::Over);
    EXPECT_EQ(round->secondsLeft(), 0.0f);
    EXPECT_TRUE(results->shown());
    tw.step();
    EXPECT_TRUE(drawn("Time's up!"));
    EXPECT_TRUE(drawn("Caught 1 of 2"));
    EXPECT_TRUE(drawn("Time 0:02"));
    EXPECT_TRUE(drawn("New best! 1 in 0:02"));
    EXPECT_TRUE(drawn("Play again"));
    EXPECT_FALSE(drawn("Caught 1 / 2")) << "the HUD gives way to the results";
    EXPECT_TRUE(tw.world.services().play().paused()) << "the level stands still behind them";
    EXPECT_EQ(prefs().getInt("BestWolf"), 1);
    EXPECT_EQ(prefs().getInt("BestWolfTime"), 2000);

    // The next start (the preferences stay) shows the best from its first frame; then rounds
    // that do worse, as well but slower, and as well but faster.
    struct Case {
        std::vector<int> doneAfter;
        float limit;
        int best, bestMs;
        bool newBest;
    } cases[] = {
        {{-1, -1}, 2.0f, 1, 2000, false}, // fewer
        {{10, -1}, 3.0f, 1, 2000, false}, // as many, slower
        {{10, -1}, 1.5f, 1, 1500, true},  // as many, faster
        {{10, 20}, 5.0f, 2, 333, true},   // all of them, early
    };
    for (const Case& c : cases) {
        level(c.limit, c.doneAfter);
        tw.step();
        EXPECT_TRUE(round->hasBest());
        tw.steps(400);
        ASSERT_EQ(round->state(), Round::State::Over);
        EXPECT_EQ(round->newBest(), c.newBest) << c.limit;
        EXPECT_EQ(prefs().getInt("BestWolf"), c.best) << c.limit;
        EXPECT_EQ(prefs().getInt("BestWolfTime"), c.bestMs) << c.limit;
    }
}

TEST_F(RoundTest, EveryOneDoneEndsTheRoundEarly) {
    level(90.0f, {10, 20, 30});
    tw.steps(29);
    EXPECT_EQ(round->state(), Round::State::Playing);
    EXPECT_EQ(round->score(), 2);
    tw.step(); // the last one done in the round's 30th frame
    EXPECT_EQ(round->state(), Round::State::Over);
    EXPECT_TRUE(round->allDone());
    EXPECT_NEAR(round->secondsPlayed(), 30 / 60.0f, 1e-4f);
    tw.step();
    EXPECT_TRUE(drawn("All caught!"));
}

TEST_F(RoundTest, NothingToCountPlaysAgainstTheClockAlone) {
    level(1.0f, {});
    tw.steps(30);
    EXPECT_EQ(round->state(), Round::State::Playing) << "no goal met by nothing to do";
    tw.steps(40);
    EXPECT_EQ(round->state(), Round::State::Over);
}

TEST_F(RoundTest, TheClockStopsWhilePausedAndUnderAnInterstitial) {
    level(10.0f, {-1});
    tw.steps(60);
    const float left = round->secondsLeft();
    tw.input().at(tw.world.services().frameClock().frameCount() + 1,
                  ScriptedInput::Change::tap(Key::Escape));
    tw.steps(2);
    EXPECT_EQ(round->state(), Round::State::Paused);
    const float paused = round->secondsLeft();
    EXPECT_NEAR(paused, left - 1 / 60.0f, 1e-4f) << "the frame of the key still ran";
    tw.steps(120);
    EXPECT_EQ(round->secondsLeft(), paused);
    EXPECT_TRUE(pause->open());
    EXPECT_TRUE(drawn("Paused"));
    EXPECT_TRUE(drawn("0:09")) << "the HUD stays, dimmed";

    tw.input().at(tw.world.services().frameClock().frameCount() + 1,
                  ScriptedInput::Change::tap(Key::Escape));
    tw.steps(2);
    EXPECT_EQ(round->state(), Round::State::Playing) << "the same key resumes";
    EXPECT_LT(round->secondsLeft(), paused);

    tw.world.services().combinedInput().setPaused(true); // an interstitial
    const float covered = round->secondsLeft();
    tw.steps(60);
    EXPECT_EQ(round->secondsLeft(), covered);
    tw.world.services().combinedInput().setPaused(false);
}

TEST_F(RoundTest, TheResultsButtonsAnswerKeysAndFingers) {
    level(0.5f, {-1});
    tw.steps(40);
    ASSERT_TRUE(results->shown());
    EXPECT_EQ(results->selected(), RoundResults::kPlayAgain);
    auto tap = [&](Key k) {
        tw.input().at(tw.world.services().frameClock().frameCount() + 1,
                      ScriptedInput::Change::tap(k));
        tw.step();
    };
    tap(Key::Tab);
    EXPECT_EQ(results->selected(), RoundResults::kMenu);
    tap(Key::ArrowUp);
    EXPECT_EQ(results->selected(), RoundResults::kPlayAgain);
    tap(Key::Enter);
    tw.step();
    EXPECT_EQ(loads, std::vector<std::string>{"Wolf"}) << "Play again loads the level anew";

    level(0.5f, {-1});
    tw.steps(40);
    ASSERT_TRUE(results->shown());
    const Rect menu = results->buttonRect(RoundResults::kMenu);
    // Pointers count from the bottom-left.
    gui.queuePointerTap(menu.x + menu.width / 2, 1920 - (menu.y + menu.height / 2));
    tw.step();
    tw.step();
    EXPECT_EQ(loads, (std::vector<std::string>{"Wolf", "Menu"}));
}

TEST_F(RoundTest, ThePauseOverlaysButtonsAndTheSoundSwitch) {
    level(30.0f, {-1});
    tw.step();
    EXPECT_TRUE(tw.world.services().play().soundOn()) << "on until turned off";
    auto tap = [&](Key k) {
        tw.input().at(tw.world.services().frameClock().frameCount() + 1,
                      ScriptedInput::Change::tap(k));
        tw.step();
    };
    tap(Key::Enter); // a pad's Start
    tw.step();
    ASSERT_TRUE(pause->open());
    EXPECT_EQ(pause->selected(), PauseOverlay::kResume);
    tap(Key::ArrowDown);
    tap(Key::Space);
    EXPECT_FALSE(tw.world.services().play().soundOn());
    EXPECT_EQ(prefs().getInt("Sound"), 0);
    EXPECT_TRUE(prefs().hasKey("Sound"));
    tw.step();
    EXPECT_TRUE(drawn("Sound: off"));
    EXPECT_TRUE(pause->open()) << "the switch keeps the overlay open";

    const Rect resume = pause->buttonRect(PauseOverlay::kResume);
    gui.queuePointerTap(resume.x + resume.width / 2, 1920 - (resume.y + resume.height / 2));
    tw.step();
    tw.step();
    EXPECT_FALSE(pause->open());
    EXPECT_EQ(round->state(), Round::State::Playing);

    // The next start keeps the switch; the overlay's Menu leaves the level.
    level(30.0f, {-1});
    tw.step();
    EXPECT_FALSE(tw.world.services().play().soundOn());
    tap(Key::Escape);
    tap(Key::Tab);
    tap(Key::Tab);
    tap(Key::Enter);
    tw.step();
    EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
}

// Where the platform can give the game the whole screen, the overlay offers the switch (last,
// so the keys' way to Menu stays the same); where it cannot, there is no such button.
TEST_F(RoundTest, ThePauseOverlayOffersFullscreenOnlyWhereThereIsOne) {
    struct PageFullscreen final : Fullscreen {
        bool on = false;
        bool available() const override { return true; }
        bool active() const override { return on; }
        void toggle() override { on = !on; }
    };
    auto tap = [&](Key k) {
        tw.input().at(tw.world.services().frameClock().frameCount() + 1,
                      ScriptedInput::Change::tap(k));
        tw.step();
    };
    level(30.0f, {-1});
    tw.step();
    tap(Key::Escape);
    tw.step();
    ASSERT_TRUE(pause->open());
    EXPECT_FALSE(drawn("Full screen"));

    PageFullscreen page;
    tw.world.services().setFullscreen(&page);
    level(30.0f, {-1});
    tw.step();
    tap(Key::Escape);
    tw.step();
    ASSERT_TRUE(pause->open());
    EXPECT_TRUE(drawn("Full screen"));
    const Rect menu = pause->buttonRect(PauseOverlay::kMenu);
    const Rect full = pause->buttonRect(PauseOverlay::kFullscreen);
    EXPECT_GE(full.y, menu.y + menu.height) << "below Menu";
    EXPECT_LE(full.y + full.height, pause->panel().y + pause->panel().height) << "inside the panel";
    // Keys reach it past Menu (Tab three times from Resume); a finger too.
    tap(Key::Tab);
    tap(Key::Tab);
    EXPECT_EQ(pause->selected(), PauseOverlay::kMenu);
    tap(Key::Tab);
    tap(Key::Enter);
    EXPECT_TRUE(page.on);
    EXPECT_TRUE(pause->open()) << "the switch keeps the overlay open";
    tw.step();
    EXPECT_TRUE(drawn("Leave full screen"));
    gui.queuePointerTap(full.x + full.width / 2, 1920 - (full.y + full.height / 2));
    tw.step();
    tw.step();
    EXPECT_FALSE(page.on);
    EXPECT_TRUE(loads.empty());
    tw.world.services().setFullscreen(nullptr);
}

TEST_F(RoundTest, AFocusLostPausesAndUnderAnInterstitialOnceItCloses) {
    level(30.0f, {-1});
    tw.step();
    tw.world.services().playState().reportFocusLost();
    tw.steps(2);
    EXPECT_TRUE(pause->open());
    tw.steps(100);
    EXPECT_TRUE(pause->open()) << "until the player resumes";
    pause->Resume();
    tw.step();
    EXPECT_FALSE(pause->open());

    tw.world.services().combinedInput().setPaused(true);
    tw.world.services().playState().reportFocusLost();
    tw.steps(10);
    EXPECT_FALSE(tw.world.services().play().paused()) << "an interstitial is not paused";
    tw.world.services().combinedInput().setPaused(false);
    tw.steps(2);
    EXPECT_TRUE(pause->open());
}

TEST_F(RoundTest, ASteadyPlayingFrameAllocatesNothing) {
    gui.setRecording(false); // as in a headless run that reads no draws
    level(90.0f, {-1, -1, -1, 600});
    tw.steps(60);
    AllocationCounter counter;
    tw.steps(300);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(round->state(), Round::State::Playing);
}

} // namespace
} // namespace wb::test
