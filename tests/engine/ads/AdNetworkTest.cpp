// The simulated ad network: fill, fail and silence; showing; events on the network's own thread;
// and the lifetime guarantees that keep a handler from outliving its ad or its subscriber.
#include "engine/ads/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wb {
namespace {

using namespace std::chrono_literals;

// Polls `done` with short sleeps, for at most a few seconds.
bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

// Collects the events of one ad, with the thread each arrived on.
struct EventLog {
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::vector<AdSubscription> subscriptions;

    void watch(InterstitialAd& ad) {
        for (AdEvent e : {AdEvent::Loaded, AdEvent::FailedToLoad, AdEvent::Opening, AdEvent::Closed,
                          AdEvent::LeftApplication}) {
            subscriptions.push_back(
                ad.subscribe(e, [this, e](InterstitialAd&, const AdEventArgs& a) {
                    std::lock_guard lock(mutex);
                    events.push_back(std::string(adEventName(e)) +
                                     (a.message.empty() ? "" : ": " + a.message));
                    threads.push_back(std::this_thread::get_id());
                }));
        }
    }
    std::vector<std::string> seen() {
        std::lock_guard lock(mutex);
        return events;
    }
    std::size_t count() { return seen().size(); }
};

SimulatedAdConfig fast(SimulatedAdMode mode = SimulatedAdMode::Fill) {
    SimulatedAdConfig c;
    c.mode = mode;
    c.latencySeconds = 0.001;
    c.viewSeconds = 0.001;
    c.awaySeconds = 0.001;
    c.failMessage = "Request Error: No ad to show.";
    return c;
}

AdRequest gameRequest(bool npa) {
    AdRequestBuilder b;
    b.addKeyword("game");
    if (npa) {
        b.addExtra("npa", "1");
    }
    return b.build();
}

TEST(AdNetwork, LoadOutcomeFollowsTheModeAndArrivesOnTheNetworksThread) {
    struct Case {
        SimulatedAdMode mode;
        std::vector<std::string> events;
        bool loaded;
    };
    const Case cases[] = {
        {SimulatedAdMode::Fill, {"Loaded"}, true},
        {SimulatedAdMode::Fail, {"FailedToLoad: Request Error: No ad to show."}, false},
    };
    for (const Case& c : cases) {
        SimulatedAdNetwork net(fast(c.mode));
        auto ad = net.createInterstitial("unit/1");
        EventLog log;
        log.watch(*ad);
        ad->load(gameRequest(false));
        ASSERT_TRUE(eventually([&] { return log.count() == c.events.size() && net.idle(); }));
        EXPECT_EQ(log.seen(), c.events);
        EXPECT_NE(log.threads[0], std::this_thread::get_id()) << "events come from the worker";
        EXPECT_EQ(ad->isLoaded(), c.loaded);
    }

    // Silent: the load never answers, and nothing is even scheduled.
    SimulatedAdNetwork net(fast(SimulatedAdMode::Silent));
    auto ad = net.createInterstitial("unit/1");
    EventLog log;
    log.watch(*ad);
    ad->load(gameRequest(false));
    EXPECT_EQ(net.pendingEvents(), 0u);
    EXPECT_TRUE(net.idle());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(log.count(), 0u);
}

TEST(AdNetwork, ShowingDeliversOpeningThenTheEndOnceAndUsesTheAdUp) {
    for (bool leave : {false, true}) {
        auto config = fast();
        config.leaveApplication = leave;
        SimulatedAdNetwork net(config);
        auto ad = net.createInterstitial("unit/1");
        EventLog log;
        log.watch(*ad);

        ad->show(); // not loaded yet: nothing
        ad->load(gameRequest(false));
        ASSERT_TRUE(eventually([&] { return ad->isLoaded(); }));
        ad->show();
        EXPECT_FALSE(ad->isLoaded()) << "a shown ad cannot be shown again";
        ad->show();
        ASSERT_TRUE(eventually([&] { return log.count() == (leave ? 4u : 3u) && net.idle(); }));
        // A viewer who left through the ad closes it on coming back.
        const std::vector<std::string> ends =
            leave ? std::vector<std::string>{"LeftApplication", "Closed"}
                  : std::vector<std::string>{"Closed"};
        std::vector<std::string> all{"Loaded", "Opening"};
        all.insert(all.end(), ends.begin(), ends.end());
        EXPECT_EQ(log.seen(), all);
        auto calls = net.calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "show #1"), 1);
    }
}

TEST(AdNetwork, RecordsEveryCallAndRequestInOrder) {
    SimulatedAdNetwork net(fast(SimulatedAdMode::Silent));
    net.setPauseInBackground(true);
    net.initialise("app~1");
    auto first = net.createInterstitial("unit/1");
    first->load(gameRequest(true));
    first->load(gameRequest(false)); // already loading: recorded, not started again
    first->destroy();
    first->load(gameRequest(false)); // destroyed: nothing
    auto second = net.createInterstitial("unit/2");
    second->load(gameRequest(false));

    EXPECT_EQ(net.calls(),
              (std::vector<std::string>{
                  "setPauseInBackground true",
                  "initialise app~1",
                  "create #1 unit/1",
                  "load #1 keywords=[game] extras={npa=1}",
                  "load #1 keywords=[game] extras={} (ignored: already loading or used)",
                  "destroy #1",
                  "create #2 unit/2",
                  "load #2 keywords=[game] extras={}",
              }));
    auto requests = net.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].adUnitId, "unit/1");
    ASSERT_NE(requests[0].request.extra("npa"), nullptr);
    EXPECT_EQ(*requests[0].request.extra("npa"), "1");
    EXPECT_EQ(requests[2].adId, 2);
    EXPECT_EQ(requests[2].request.keywords(), std::vector<std::string>{"game"});
    EXPECT_TRUE(requests[2].request.extras().empty());
    EXPECT_EQ(net.liveAds(), 1);
    EXPECT_TRUE(net.pauseInBackground());
    EXPECT_EQ(net.applicationId(), "app~1");
    EXPECT_EQ(net.initialiseCount(), 1);
}

// The worker is held in a handler of another ad while the doomed ad loads and is destroyed, so
// the doomed ad's Loaded is queued before the destroy and the worker is free only after it,
// however slow the machine: a latency raced against the test's own two calls was not certain.
TEST(AdNetwork, NoEventOfADestroyedAdIsDelivered) {
    SimulatedAdNetwork net(fast());
    auto holder = net.createInterstitial("unit/1");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> holding{false};
    AdSubscription hold =
        holder->subscribe(AdEvent::Loaded, [&](InterstitialAd&, const AdEventArgs&) {
            holding = true;
            released.wait();
        });
    holder->load(gameRequest(false));
    ASSERT_TRUE(eventually([&] { return holding.load(); }));

    auto doomed = net.createInterstitial("unit/1");
    EventLog doomedLog;
    doomedLog.watch(*doomed);
    doomed->load(gameRequest(false));
    EXPECT_EQ(net.pendingEvents(), 1u) << "the doomed ad's Loaded waits for the held worker";
    doomed->destroy();
    EXPECT_FALSE(doomed->isLoaded());
    release.set_value();
    ASSERT_TRUE(eventually([&] { return net.idle(); }));
    EXPECT_EQ(doomedLog.count(), 0u);
    const auto calls = net.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "event #2 Loaded"), 0);
    EXPECT_EQ(net.liveAds(), 1);
}

// Each way of ending a handler's reach, made while that handler is running on the worker:
// the call must not return before the handler has finished.
TEST(AdNetwork, EndingAnAdOrSubscriptionWaitsForItsRunningHandler) {
    enum class End { DestroyAd, FreeAd, ResetSubscription };
    for (End end : {End::DestroyAd, End::FreeAd, End::ResetSubscription}) {
        SimulatedAdNetwork net(fast());
        auto ad = net.createInterstitial("unit/1");
        std::atomic<bool> entered{false};
        std::atomic<bool> finished{false};
        std::atomic<int> calls{0};
        AdSubscription sub =
            ad->subscribe(AdEvent::Loaded, [&](InterstitialAd&, const AdEventArgs&) {
                ++calls;
                entered = true;
                // Long enough that a call which did not wait would return first.
                std::this_thread::sleep_for(30ms);
                finished = true;
            });
        ad->load(gameRequest(false));
        ASSERT_TRUE(eventually([&] { return entered.load(); }));
        switch (end) {
        case End::DestroyAd:
            ad->destroy();
            break;
        case End::FreeAd:
            ad.reset();
            break;
        case End::ResetSubscription:
            sub.reset();
            break;
        }
        EXPECT_TRUE(finished) << "returned while the handler was still running";
        EXPECT_EQ(calls, 1);
    }
}

TEST(AdNetwork, AHandlerMayDestroyItsOwnAdAndNothingElseOfItRuns) {
    SimulatedAdNetwork net(fast());
    std::unique_ptr<InterstitialAd> ad = net.createInterstitial("unit/1");
    std::atomic<int> later{0};
    std::atomic<bool> done{false};
    AdSubscription first =
        ad->subscribe(AdEvent::Loaded, [&](InterstitialAd& sender, const AdEventArgs&) {
            EXPECT_EQ(&sender, ad.get());
            ad.reset(); // frees the ad from inside its own event: must neither wait nor crash
            done = true;
        });
    AdSubscription second =
        ad->subscribe(AdEvent::Loaded, [&](InterstitialAd&, const AdEventArgs&) { ++later; });
    ad->load(gameRequest(false));
    ASSERT_TRUE(eventually([&] { return done.load() && net.idle(); }));
    EXPECT_EQ(later, 0) << "a handler ran after its ad was destroyed";
    EXPECT_EQ(net.liveAds(), 0);
    first.reset(); // the ad is gone; ending the subscription is still safe
}

TEST(AdNetwork, AdsOutlivingTheNetworkStaySafe) {
    std::unique_ptr<InterstitialAd> ad;
    AdSubscription sub;
    std::atomic<int> calls{0};
    {
        auto config = fast();
        config.latencySeconds = 10.0; // still pending when the network goes
        SimulatedAdNetwork net(config);
        ad = net.createInterstitial("unit/1");
        sub = ad->subscribe(AdEvent::Loaded, [&](InterstitialAd&, const AdEventArgs&) { ++calls; });
        ad->load(gameRequest(false));
        EXPECT_EQ(net.pendingEvents(), 1u);
    }
    EXPECT_FALSE(ad->isLoaded());
    ad->show();
    sub.reset();
    ad.reset();
    EXPECT_EQ(calls, 0);
}

// Without threads (the browser build) the same events in the same order come from deliverDue()
// on the caller's thread, only once they are due; a handler that ends its own ad there must not
// wait for itself.
TEST(AdNetwork, PolledDeliveryGivesTheSameEventsOnTheCallersThread) {
    SimulatedAdNetwork net(fast(), SimulatedAdNetwork::Delivery::Polled);
    auto ad = net.createInterstitial("unit/1");
    EventLog log;
    log.watch(*ad);
    ad->load(gameRequest(true));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(log.count(), 0u) << "nothing arrives without a poll";
    net.deliverDue();
    ASSERT_EQ(log.seen(), std::vector<std::string>{"Loaded"});
    EXPECT_EQ(log.threads[0], std::this_thread::get_id());
    ad->show();
    net.deliverDue(); // Opening is due at once; the end of the view not yet
    std::this_thread::sleep_for(20ms);
    net.deliverDue();
    EXPECT_EQ(log.seen(), (std::vector<std::string>{"Loaded", "Opening", "Closed"}));
    EXPECT_TRUE(net.idle());

    auto second = net.createInterstitial("unit/1");
    AdSubscription ends = second->subscribe(
        AdEvent::Loaded, [&](InterstitialAd& sender, const AdEventArgs&) { sender.destroy(); });
    second->load(gameRequest(false));
    std::this_thread::sleep_for(20ms);
    net.deliverDue();
    EXPECT_EQ(net.liveAds(), 1) << "the second ad ended itself from its handler";
}

TEST(AdNetwork, ModeNames) {
    EXPECT_EQ(SimulatedAdNetwork::modeFromName("fill"), SimulatedAdMode::Fill);
    EXPECT_EQ(SimulatedAdNetwork::modeFromName("fail"), SimulatedAdMode::Fail);
    EXPECT_EQ(SimulatedAdNetwork::modeFromName("silent"), SimulatedAdMode::Silent);
    EXPECT_EQ(SimulatedAdNetwork::modeFromName("Fill"), std::nullopt);
    EXPECT_EQ(SimulatedAdNetwork::modeFromName(""), std::nullopt);
}

} // namespace
} // namespace wb
