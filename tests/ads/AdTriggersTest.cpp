// The ad triggers: each acts once when its scene starts it, through the manager's Instance.
#include "AdFixture.h"

#include "ads/LoadAds.h"
#include "ads/MyAdRequests.h"
#include "ads/showint.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

TEST(AdTriggers, DoNothingWithoutAManager) {
    TestWorld tw; // no ad SDK at all: touching it would abort
    tw.scene("Level", [](World& w) {
        w.createObject("A").addComponent<LoadAds>();
        w.createObject("B").addComponent<MyAdRequests>();
        w.createObject("C").addComponent<showint>();
    });
    tw.steps(3);
    EXPECT_TRUE(tw.log().empty());
}

TEST(AdTriggers, ARequestBeforeTheManagersStartProceedsWithoutWaiting) {
    // The manager is created (so it is the instance) but held disabled, so its start step,
    // which initialises the SDK, has not run when the trigger starts.
    AdFixture f;
    MyGoogleAdmobManager* m = nullptr;
    f.tw.scene("Start", [&](World& w) {
        m = &w.createObject("AdManager").addComponent<MyGoogleAdmobManager>();
        m->setEnabled(false);
        w.createObject("Trigger").addComponent<LoadAds>();
    });
    f.tw.step();
    EXPECT_EQ(f.net.initialiseCount(), 0);
    EXPECT_EQ(f.net.requests().size(), 1u);
    EXPECT_TRUE(f.waitLogged(kLoaded));

    m->setEnabled(true);
    f.tw.step();
    auto calls = f.net.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], "create #1 test-app/0000000002");
    EXPECT_EQ(calls[1], "load #1 keywords=[game] extras={}");
    EXPECT_EQ(calls[2], "event #1 Loaded");
    EXPECT_EQ(calls[3], "setPauseInBackground true");
    EXPECT_EQ(calls[4], "initialise test-app~0000000001");
}

TEST(AdTriggers, TwoRequestTriggersLeaveOneAd) {
    AdFixture f(fastAds(SimulatedAdMode::Silent));
    f.tw.scene("Start", [](World& w) {
        w.createObject("AdManager").addComponent<MyGoogleAdmobManager>();
        w.createObject("Load").addComponent<LoadAds>();
        w.createObject("Request").addComponent<MyAdRequests>();
    });
    f.tw.steps(3); // each acts once
    EXPECT_EQ(f.net.requests().size(), 2u);
    EXPECT_EQ(f.net.liveAds(), 1);
    EXPECT_EQ(f.tw.countLogged("NPA 0"), 2);
}

TEST(AdTriggers, ShowTriggerShowsWhatAnEarlierSceneLoaded) {
    AdFixture f;
    f.tw.scene("Menu", [](World& w) {
        w.createObject("AdManager").addComponent<MyGoogleAdmobManager>();
        w.createObject("Load").addComponent<LoadAds>();
    });
    f.tw.step();
    auto showScene = [](World& w) { w.createObject("Show").addComponent<showint>(); };

    // Entered before the load completed: nothing shown.
    f.net.setConfig(fastAds(SimulatedAdMode::Silent));
    f.tw.scene("Level", [](World& w) { w.createObject("Load").addComponent<LoadAds>(); });
    f.tw.step();
    f.tw.scene("Level2", showScene);
    f.tw.step();
    EXPECT_EQ(f.tw.countLogged(kNotReady), 1);

    // Loaded, then shown by the next scene's trigger.
    f.net.setConfig(fastAds());
    f.tw.scene("Level3", [](World& w) { w.createObject("Load").addComponent<MyAdRequests>(); });
    f.tw.step();
    ASSERT_TRUE(f.waitLogged(kLoaded));
    f.tw.scene("Level4", showScene);
    f.tw.step();
    EXPECT_TRUE(f.waitLogged("HandleInterstitialClosed event received"));
    EXPECT_EQ(f.tw.countLogged(kNotReady), 1);
    EXPECT_TRUE(eventually([&] { return f.net.idle(); }));
}

} // namespace
} // namespace wb::test
