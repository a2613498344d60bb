#pragma once
// An ad network that runs on this machine: it fills, fails or stays silent as configured, after
// a wall-clock latency, and delivers every event from its own worker thread, as a real network's
// SDK does (started with the first event, so a run that asks for no ad has none), or, without
// threads, from deliverDue() on the main loop. Every call made to it is
// recorded, so tests and traces can show what the game asked.
//
// Event order per ad: Loaded or FailedToLoad after `latencySeconds`; after a show, Opening at
// once, then Closed (or LeftApplication, and Closed when the player returns `awaySeconds`
// later) after `viewSeconds`, or, with `waitForPlayer`, when the player acts. A shown ad covers the
// screen until then, and the player may act on it earlier (closePlayerAd): the event that follows
// is the one of the player's act, delivered from the worker thread at once. A shown ad is used up.
// Lifetime: see AdSdk.h. The network may be destroyed before the ads it made; those ads then
// deliver nothing more and their calls stay safe.

#include "platform/services/AdSdk.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

enum class SimulatedAdMode {
    Fill,   // every load succeeds
    Fail,   // every load fails with `failMessage`
    Silent, // loads never answer
};

struct SimulatedAdConfig {
    SimulatedAdMode mode = SimulatedAdMode::Fill;
    double latencySeconds = 0.5;
    std::string failMessage = "No fill";
    double viewSeconds = 2.0;
    // A shown ad ends with LeftApplication instead of Closed (the viewer taps it).
    bool leaveApplication = false;
    // After LeftApplication the player is away at the advertiser this long; the return ends
    // the ad with Closed, and until then it covers the game.
    double awaySeconds = 1.0;
    // A shown ad stays up until the player closes it (a window); otherwise it also ends by
    // itself after `viewSeconds` (headless runs).
    bool waitForPlayer = false;
};

class SimulatedAdNetwork final : public AdSdk {
public:
    using Mode = SimulatedAdMode;
    using Config = SimulatedAdConfig;
    // "fill", "fail" or "silent"; nothing for any other text.
    static std::optional<Mode> modeFromName(std::string_view name);

    struct RecordedRequest {
        int adId = 0;
        std::string adUnitId;
        AdRequest request;
    };

    // Who delivers the events: the network's own worker thread, as a real SDK does, or, where
    // there are no threads (the browser build), whoever calls deliverDue(), once per frame.
    enum class Delivery { OwnThread, Polled };

    explicit SimulatedAdNetwork(Config config = {}, Delivery delivery = Delivery::OwnThread);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // Applies to loads and shows made from now on.
    void setConfig(Config config);
    Config config() const;

    // --- AdSdk
    void setPauseInBackground(bool pause) override;
    void initialise(std::string_view applicationId) override;
    std::unique_ptr<InterstitialAd> createInterstitial(std::string_view adUnitId) override;

    // Polled delivery: delivers every event that is due, on the calling thread; with a worker
    // it does nothing.
    void deliverDue();

    // --- The ad on screen (main thread)
    // The id of the ad that covers the screen: from its show until its Closed is due (after a
    // leave: the player's return); 0 when none does.
    int coveringAd() const;
    // The player closed the covering ad (its close control, Escape, a pad's back button), or,
    // with `leftApplication`, tapped it and left for the advertiser. Its own end is dropped and
    // the player's is delivered at once (a leave's Closed on the return). False when no ad
    // covers the screen, or while the player is away.
    bool closePlayerAd(bool leftApplication);

    // --- What happened, for tests and traces (safe from any thread)
    // Every call and every delivered event in order (the latest 4096 of each list are kept):
    // "initialise ID", "create #1 UNIT",
    // "load #1 keywords=[game] extras={npa=1}", "event #1 Loaded", "show #1", "destroy #1", ...
    std::vector<std::string> calls() const;
    std::vector<RecordedRequest> requests() const;
    int initialiseCount() const;
    std::string applicationId() const;
    bool pauseInBackground() const;
    // Ads created and not yet destroyed.
    int liveAds() const;
    // Events scheduled and not yet delivered (or dropped).
    std::size_t pendingEvents() const;
    // The scheduled events a game waits on: a load's outcome, and the opening that follows a
    // show at once. The end of a view (Closed, LeftApplication) is not counted: it comes when
    // the viewer is done, however long that takes.
    std::size_t awaitedEvents() const;
    // True when no event is scheduled and no handler is running.
    bool idle() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

const char* adEventName(AdEvent event);

} // namespace wb
