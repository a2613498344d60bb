// The interstitial on screen: it covers the game and pauses its input; its close control shows
// after a delay; the player's act (close control, Escape, a tap on the creative) decides the
// event, which arrives from the network's thread; left alone it ends on the network's time.
#include "engine/ads/AdOverlay.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/gui/RecordingGui.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchScreen.h"
#include "engine/resources/DirectoryResources.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace wb::test {
namespace {

// Polls on the calling thread, sleeping 1 ms between looks, so it gives up only after at least
// five seconds and returns at once when the condition holds. The condition must do its own locking
// where the network's thread writes what it reads.
bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more look, so a change during the last sleep still counts.
    return done();
}

struct Shown : ::testing::Test {
    SimulatedAdNetwork net;
    TestWorld tw;
    RecordingGui gui{tw.world.services().screenState()};
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    // Declared after net and tw because it is built from both, and members are initialised in
    // order of declaration.
    AdOverlay overlay{tw.world, net};
    std::unique_ptr<InterstitialAd> ad;
    std::vector<AdSubscription> subs;
    // Held while events and threads are appended to, since those callbacks run on the network's
    // thread while the test polls.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    void SetUp() override {
        tw.world.services().setGui(&gui);
        tw.world.services().setResources(&resources);
        tw.scene("Level", [](World&) {});
    }
    // Shows a loaded ad with the given view time (wall clock) and whether it waits for the player.
    void show(double viewSeconds, bool waitForPlayer = false, double awaySeconds = 1.0) {
        SimulatedAdConfig c;
        c.latencySeconds = 0.001;
        c.awaySeconds = awaySeconds;
        c.viewSeconds = viewSeconds;
        c.waitForPlayer = waitForPlayer;
        net.setConfig(c);
        ad = net.createInterstitial("unit");
        // Subscribed before load and show, so Opening cannot slip past unrecorded.
        for (AdEvent e : {AdEvent::Opening, AdEvent::Closed, AdEvent::LeftApplication}) {
            subs.push_back(ad->subscribe(e, [this, e](InterstitialAd&, const AdEventArgs&) {
                std::lock_guard lock(mutex);
                events.emplace_back(adEventName(e));
                threads.push_back(std::this_thread::get_id());
            }));
        }
        ad->load({});
        ASSERT_TRUE(eventually([&] { return ad->isLoaded(); }));
        ad->show();
        tw.step();
    }
    // Returns a copy, so callers compare without holding the lock.
    std::vector<std::string> seen() {
        std::lock_guard lock(mutex);
        return events;
    }
    // Wants exactly two events: a third arriving before the poll looks makes it fail, even if the
    // right one came second.
    bool ended(const std::string& last) {
        return eventually([&] {
            auto e = seen();
            return e.size() == 2 && e.back() == last;
        });
    }
    // Matches the whole list in order, so an intermediate list must last long enough for a poll to
    // catch it.
    bool seenAll(const std::vector<std::string>& all) {
        return eventually([&] { return seen() == all; });
    }
    // Down and Up go in separate steps, so each phase is seen in a frame of its own.
    void tap(Vector2 p) {
        tw.world.services().touchScreen().next({1, Finger::Phase::Down, p});
        tw.step();
        tw.world.services().touchScreen().next({1, Finger::Phase::Up, p});
        tw.step();
    }
    Vector2 closeCentre() const {
        Rect r = overlay.closeRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void waitForCloseControl() {
        // At 60 steps a second, 70 steps are about 1.17 s of game time; they run without sleeping,
        // so far less may pass on the wall clock.
        for (int i = 0; i < 70 && !overlay.closeVisible(); ++i) {
            tw.step();
        }
        ASSERT_TRUE(overlay.closeVisible());
    }
};

TEST_F(Shown, ItCoversTheGameAndPausesItsInputUntilClosed) {
    // Held before the ad shows and never released, so the same key proves both the pause and,
    // after closing, the return of input.
    tw.input().hold(Key::ArrowUp);
    tw.input().setAxis("Vertical", 1);
    show(60, true);
    EXPECT_TRUE(overlay.covering());
    EXPECT_FALSE(tw.world.services().input().keyHeld(Key::ArrowUp));
    EXPECT_EQ(tw.world.services().input().axis("Vertical"), 0.0f);
    // The creative fills the screen, drawn last, and the close control waits.
    auto draws = gui.repaintDraws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().kind, GuiDrawKind::Texture);
    ASSERT_NE(draws.back().texture, nullptr);
    EXPECT_EQ(draws.back().texture->name, "interstitial");
    EXPECT_EQ(draws.back().corners[2], Vector2(1080, 1920));
    EXPECT_FALSE(overlay.closeVisible());
    tw.steps(30);
    EXPECT_FALSE(overlay.closeVisible()) << "half a second in";
    waitForCloseControl();
    EXPECT_EQ(gui.repaintDraws().back().texture->name, "close");
    // The right edge at 1040 leaves a margin of 40 on the 1080 wide screen.
    EXPECT_EQ(overlay.closeRect().x + overlay.closeRect().width, 1040.0f);

    tap(closeCentre());
    ASSERT_TRUE(ended("Closed"));
    // The tap was handled by a step on this thread, yet the last callback, Closed, must have run
    // on another.
    EXPECT_NE(threads.back(), std::this_thread::get_id()) << "from the network's thread";
    tw.step();
    EXPECT_FALSE(overlay.covering());
    EXPECT_TRUE(tw.world.services().input().keyHeld(Key::ArrowUp))
        << "the game reads its input again";
    EXPECT_TRUE(gui.repaintDraws().empty());
}

// As with a real network: the player leaves for the advertiser, and coming back closes the ad.
// Meanwhile it still covers the game, and taps on it are nobody's.
TEST_F(Shown, ATapOnTheCreativeLeavesTheApplicationAndTheReturnClosesIt) {
    // The 0.3 s away is wall-clock time: it leaves room to see the two-event list and check the
    // cover before Closed is added.
    show(60, true, 0.3);
    tw.input().hold(Key::ArrowUp);
    tap({540, 900});
    ASSERT_TRUE(seenAll({"Opening", "LeftApplication"}));
    EXPECT_TRUE(overlay.covering()) << "the player is away";
    EXPECT_FALSE(tw.world.services().input().keyHeld(Key::ArrowUp));
    // Neither this tap nor Escape may add an event; a second LeftApplication would break the exact
    // list awaited below.
    tap({540, 900});
    tw.input().tap(Key::Escape);
    tw.step();
    ASSERT_TRUE(seenAll({"Opening", "LeftApplication", "Closed"}));
    tw.step();
    EXPECT_FALSE(overlay.covering());
    EXPECT_TRUE(tw.world.services().input().keyHeld(Key::ArrowUp))
        << "the game reads its input again";
    auto calls = net.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "player leaves through #1"), 1);
    EXPECT_EQ(calls.back(), "event #1 Closed");
}

TEST_F(Shown, EscapeClosesIt) {
    show(60, true);
    tw.input().tap(Key::Escape);
    tw.step();
    ASSERT_TRUE(ended("Closed"));
}

TEST_F(Shown, TheCloseControlIsNoTargetBeforeItShows) {
    // Away for 60 s, so the return does not add a third event while ended() is polling.
    show(60, true, 60);
    tap(closeCentre()); // it is not there yet: this is a tap on the creative
    ASSERT_TRUE(ended("LeftApplication"));
}

TEST_F(Shown, FingersOnItNeverReachTheGame) {
    std::vector<Vector2> free;
    // Collects touches passed on as free pointers, so a leak shows here or as a pressed pointer 0.
    tw.world.services().touchScreen().setFreePointer(
        [&](Finger::Phase, Vector2 p) { free.push_back(p); });
    show(60, true);
    tw.world.services().touchScreen().next({3, Finger::Phase::Down, {540, 900}});
    tw.step();
    EXPECT_FALSE(tw.world.services().input().pointerPressed(0));
    EXPECT_TRUE(free.empty());
}

TEST_F(Shown, LeftAloneItEndsOnTheNetworksTimeAsBefore) {
    // The network ends this one by itself after 50 ms of wall-clock time; no input is given.
    show(0.05);
    ASSERT_TRUE(ended("Closed"));
    tw.step();
    EXPECT_FALSE(overlay.covering());
    EXPECT_EQ(seen(), (std::vector<std::string>{"Opening", "Closed"}));
}

TEST_F(Shown, APlayerCloseBeforeTheViewTimeReplacesTheNetworksEnd) {
    // Not waiting for the player, the network has its own end due at 2 s, which the tap must beat.
    show(2.0);
    waitForCloseControl();
    tap(closeCentre());
    ASSERT_TRUE(ended("Closed"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(seen().size(), 2u) << "no second end";
    // The 50 ms pause is much shorter than the view time, so a scheduled end could still be queued
    // after it; the empty queue shows that none is.
    EXPECT_EQ(net.pendingEvents(), 0u);
    EXPECT_FALSE(net.closePlayerAd(false)) << "nothing covers the screen any more";
}

} // namespace
} // namespace wb::test
