// The interstitial ad manager: the singleton rule, SDK start-up, request content from the
// consent preference, request order, showing, and the event log lines.
#include "AdFixture.h"

#include "platform/services/PrefStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace wb::test {
namespace {

// Gives the position of the first exact match, or -1. As -1 sorts before every real position, an
// order check needs a separate check that the earlier line exists.
std::ptrdiff_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : it - lines.begin();
}

TEST(AdManager, RequestContentFollowsTheConsentPreference) {
    struct Case {
        std::optional<int> npa; // nothing: never stored
        const char* line;
        bool npaExtra;
    };
    // Only a stored 1 asks for non-personalised ads; an absent key and other integers such as 2 or
    // -1 behave like 0.
    const Case cases[] = {
        {std::nullopt, "NPA 0", false},
        {0, "NPA 0", false},
        {1, "NPA 1", true},
        {2, "NPA 0", false},
        {-1, "NPA 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npa ? std::to_string(*c.npa) : "absent");
        // A fresh fixture for each case keeps the preference, the log and the request list from
        // carrying over. The silent network never answers, so the request content is all there is
        // to look at.
        AdFixture f(fastAds(SimulatedAdMode::Silent));
        if (c.npa) {
            f.tw.world.services().prefs().setInt("NPA", *c.npa);
        }
        MyGoogleAdmobManager& m = f.managerScene();
        m.RequestInterstitial();

        EXPECT_EQ(f.countStartingWith("NPA "), 1);
        EXPECT_TRUE(f.tw.logged(c.line));
        auto requests = f.net.requests();
        // Stops the case here on a wrong count, because the lines below index the first request.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].adUnitId, "test-app/0000000002");
        EXPECT_EQ(requests[0].request.keywords(), std::vector<std::string>{"game"});
        if (c.npaExtra) {
            EXPECT_EQ(requests[0].request.extras(),
                      (std::vector<std::pair<std::string, std::string>>{{"npa", "1"}}));
        } else {
            EXPECT_TRUE(requests[0].request.extras().empty());
        }
    }
}

TEST(AdManager, StartsTheSdkWhenFirstEnabledAndSurvivesSceneLoads) {
    AdFixture f;
    MyGoogleAdmobManager& first = f.managerScene("Start");
    EXPECT_EQ(MyGoogleAdmobManager::Instance(), &first);
    EXPECT_TRUE(f.net.calls().empty()) << "nothing reaches the SDK before the first enable";
    f.tw.step();
    // Comparing the whole list pins the order as well: the pause setting is made before
    // initialisation, and nothing else is called.
    EXPECT_EQ(f.net.calls(), (std::vector<std::string>{"setPauseInBackground true",
                                                       "initialise test-app~0000000001"}));

    // A second scene with its own manager: the newcomer's object goes, the first stays.
    MyGoogleAdmobManager* second = nullptr;
    f.tw.scene("Menu", [&](World& w) {
        second = &w.createObject("AdManager2").addComponent<MyGoogleAdmobManager>();
    });
    // Checked before any further step: the duplicate is marked destroyed during the load itself,
    // and after the steps below the world no longer finds it by name.
    EXPECT_TRUE(second->object().isDestroyed());
    EXPECT_EQ(MyGoogleAdmobManager::Instance(), &first);
    EXPECT_FALSE(first.object().isDestroyed());
    f.tw.steps(2);
    EXPECT_EQ(f.tw.world.findObject("AdManager2"), nullptr);
    EXPECT_EQ(f.tw.world.findObject("AdManager"), &first.object());
    EXPECT_EQ(f.net.initialiseCount(), 1) << "the removed duplicate never started";

    // The survivor still works in the new scene.
    first.RequestInterstitial();
    EXPECT_TRUE(f.waitLogged(kLoaded));

    // A destroyed instance counts as absent: the next manager takes over.
    first.object().destroy();
    // No step lies between the destroy and this check, so the instance has to read as absent at
    // once, not at the end of the frame.
    EXPECT_EQ(MyGoogleAdmobManager::Instance(), nullptr);
    f.tw.step();
    MyGoogleAdmobManager& third = f.managerScene("Level");
    EXPECT_EQ(MyGoogleAdmobManager::Instance(), &third);
    EXPECT_FALSE(third.object().isDestroyed());
}

// The load removes the parent "Services", so the manager can only still be found if its survival
// does not depend on the object it was created under.
TEST(AdManager, AManagerBelowAParentStillSurvivesLoads) {
    AdFixture f;
    MyGoogleAdmobManager* m = nullptr;
    f.tw.scene("Start", [&](World& w) {
        SceneObject& services = w.createObject("Services");
        m = &w.createObject("AdManager", &services).addComponent<MyGoogleAdmobManager>();
    });
    f.tw.scene("Menu", [](World&) {});
    f.tw.step();
    EXPECT_EQ(f.tw.world.findObject("Services"), nullptr);
    EXPECT_EQ(f.tw.world.findObject("AdManager"), &m->object());
    EXPECT_EQ(MyGoogleAdmobManager::Instance(), m);
}

TEST(AdManager, EachRequestDestroysThePreviousAdBeforeCreatingTheNext) {
    AdFixture f(fastAds(SimulatedAdMode::Silent)); // the first ad never answers
    MyGoogleAdmobManager& m = f.managerScene();
    f.tw.step();
    f.tw.world.services().prefs().setInt("NPA", 1);
    m.RequestInterstitial();
    EXPECT_EQ(f.net.liveAds(), 1);

    f.net.setConfig(fastAds());
    f.tw.world.services().prefs().setInt("NPA", 0); // read afresh by the next request
    m.RequestInterstitial();
    // One live ad after two requests shows that the first was destroyed, but not when; the call
    // list below settles the order.
    EXPECT_EQ(f.net.liveAds(), 1);

    auto calls = f.net.calls();
    auto destroyFirst = indexOf(calls, "destroy #1");
    auto createSecond = indexOf(calls, "create #2 test-app/0000000002");
    // Needed before the comparison: a missing destroy would give -1 and still count as earlier
    // than the create.
    ASSERT_GE(destroyFirst, 0);
    EXPECT_LT(destroyFirst, createSecond);
    EXPECT_EQ(f.countStartingWith("NPA "), 2);
    auto log = f.tw.log();
    EXPECT_LT(indexOf(log, "NPA 1"), indexOf(log, "NPA 0"));
    auto requests = f.net.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].request.extra("npa"), nullptr);
    EXPECT_EQ(requests[1].request.extra("npa"), nullptr);

    // A loaded ad that was never shown is discarded by the next request as well.
    ASSERT_TRUE(f.waitLogged(kLoaded));
    m.RequestInterstitial();
    EXPECT_EQ(f.net.liveAds(), 1);
    EXPECT_GE(indexOf(f.net.calls(), "destroy #2"), 0);
    // The first ad was silent, so the two loaded lines belong to the second and third. Waiting for
    // an idle network also lets outstanding events finish before the fixture is torn down.
    ASSERT_TRUE(eventually([&] { return f.tw.countLogged(kLoaded) == 2 && f.net.idle(); }));
}

TEST(AdManager, ShowsOnlyALoadedInterstitial) {
    // A silent network holds the requested ad in its loading state, so the second show cannot race
    // with a load.
    AdFixture f(fastAds(SimulatedAdMode::Silent));
    MyGoogleAdmobManager& m = f.managerScene();
    f.tw.step();

    m.ShowInterstitial(); // before any request
    EXPECT_EQ(f.tw.countLogged(kNotReady), 1);
    m.RequestInterstitial();
    m.ShowInterstitial(); // still loading
    EXPECT_EQ(f.tw.countLogged(kNotReady), 2);
    EXPECT_EQ(f.net.requests().size(), 1u) << "a show never starts a request";
    for (const auto& call : f.net.calls()) {
        // rfind with start position 0 returns 0 only when the text begins with "show", so any
        // other result means this call is not a show.
        EXPECT_NE(call.rfind("show", 0), 0u) << call;
    }
}

TEST(AdManager, LogsEveryEventOfALoadAndAShow) {
    struct Case {
        SimulatedAdMode mode;
        bool leave;
        std::vector<std::string> lines;
    };
    // The expected lines also drive the test: the first is awaited before the show and the last
    // before the comparison. For the failing load they are the same line, so the second wait
    // returns at once.
    const Case cases[] = {
        {SimulatedAdMode::Fill,
         false,
         {kLoaded, "HandleInterstitialOpened event received",
          "HandleInterstitialClosed event received"}},
        {SimulatedAdMode::Fill,
         true,
         {kLoaded, "HandleInterstitialOpened event received",
          "HandleInterstitialLeftApplication event received",
          "HandleInterstitialClosed event received"}},
        {SimulatedAdMode::Fail,
         false,
         {"HandleInterstitialFailedToLoad event received with message: Internal error 3"}},
    };
    for (const Case& c : cases) {
        auto config = fastAds(c.mode);
        config.leaveApplication = c.leave;
        config.failMessage = "Internal error 3";
        AdFixture f(config);
        MyGoogleAdmobManager& m = f.managerScene();
        f.tw.step();
        m.RequestInterstitial();
        ASSERT_TRUE(f.waitLogged(c.lines.front()));
        m.ShowInterstitial();
        ASSERT_TRUE(f.waitLogged(c.lines.back()));
        // Waits until nothing is pending, so that a surplus event would be in the log by the time
        // it is compared.
        ASSERT_TRUE(eventually([&] { return f.net.idle(); }));

        auto log = f.tw.log();
        std::vector<std::string> events;
        for (const auto& l : log) {
            if (l.rfind("HandleInterstitial", 0) == 0) {
                events.push_back(l);
            }
        }
        EXPECT_EQ(events, c.lines);
        // After a failed load the show finds nothing; after a show the ad is used up.
        m.ShowInterstitial();
        // A failed load leaves nothing for either show, which makes two "not ready" lines. After a
        // fill the first show succeeds and only the repeat is refused, which makes one.
        EXPECT_EQ(f.tw.countLogged(kNotReady), c.mode == SimulatedAdMode::Fail ? 2 : 1);
    }
}

// A player who left through the ad comes back to a closed ad, and the next request shows again.
TEST(AdManager, AfterALeaveTheReturnClosesTheAdAndTheNextOneShows) {
    auto config = fastAds();
    // The ad stays open until closePlayerAd() is called, so the test decides when the player
    // leaves.
    config.waitForPlayer = true;
    config.awaySeconds = 0.01;
    AdFixture f(config);
    MyGoogleAdmobManager& m = f.managerScene();
    f.tw.step();
    m.RequestInterstitial();
    ASSERT_TRUE(f.waitLogged(kLoaded));
    m.ShowInterstitial();
    ASSERT_TRUE(f.waitLogged("HandleInterstitialOpened event received"));
    ASSERT_TRUE(f.net.closePlayerAd(true));
    ASSERT_TRUE(f.waitLogged("HandleInterstitialClosed event received"));
    EXPECT_EQ(f.net.coveringAd(), 0);
    m.RequestInterstitial();
    // Counts to two because the line from the first load is still in the log and would satisfy a
    // plain wait.
    ASSERT_TRUE(eventually([&] { return f.tw.countLogged(kLoaded) == 2; }));
    m.ShowInterstitial();
    ASSERT_TRUE(eventually(
        [&] { return f.tw.countLogged("HandleInterstitialOpened event received") == 2; }));
    // The second ad is opened but never closed here, so the single leave comes from the first one.
    EXPECT_EQ(f.tw.countLogged("HandleInterstitialLeftApplication event received"), 1);
    EXPECT_EQ(f.tw.countLogged(kNotReady), 0);
}

TEST(AdManager, DestroyingTheWorldEndsTheAdAndItsHandlers) {
    auto config = fastAds();
    config.latencySeconds = 0.005;
    // Declared outside the loop so that it outlives each world and can still finish deliveries for
    // one that is gone.
    SimulatedAdNetwork net(config);
    for (int i = 0; i < 20; ++i) { // some end before the event, some while it is delivered
        auto tw = std::make_unique<TestWorld>();
        tw->world.services().setAds(&net);
        MyGoogleAdmobManager* m = nullptr;
        tw->scene("Start", [&](World& w) {
            m = &w.createObject("AdManager").addComponent<MyGoogleAdmobManager>();
        });
        m->RequestInterstitial();
        // The sleeps run from 0 to 4750 microseconds against a latency of 5000, so the teardown
        // moves step by step towards the moment of delivery, and a sleep that overruns can pass
        // it.
        std::this_thread::sleep_for(std::chrono::microseconds(250 * i));
        tw.reset();
        // Checked without waiting: destroying the world has to destroy its ad before reset()
        // returns.
        EXPECT_EQ(net.liveAds(), 0);
    }
    EXPECT_TRUE(eventually([&] { return net.idle(); }));
}

} // namespace
} // namespace wb::test
