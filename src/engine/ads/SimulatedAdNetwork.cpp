#include "engine/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace wb {

namespace {
using SteadyClock = std::chrono::steady_clock;

SteadyClock::duration seconds(double s) {
    return std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(std::max(0.0, s)));
}

std::string describe(const AdRequest& request) {
    std::string text = "keywords=[";
    for (std::size_t i = 0; i < request.keywords().size(); ++i) {
        text += (i ? "," : "") + request.keywords()[i];
    }
    text += "] extras={";
    for (std::size_t i = 0; i < request.extras().size(); ++i) {
        text += (i ? "," : "") + request.extras()[i].first + "=" + request.extras()[i].second;
    }
    return text + "}";
}
} // namespace

const char* adEventName(AdEvent event) {
    switch (event) {
    case AdEvent::Loaded:
        return "Loaded";
    case AdEvent::FailedToLoad:
        return "FailedToLoad";
    case AdEvent::Opening:
        return "Opening";
    case AdEvent::Closed:
        return "Closed";
    case AdEvent::LeftApplication:
        return "LeftApplication";
    }
    return "?";
}

// State shared by the network, its worker, its ads and their subscriptions. One mutex guards
// all of it; handlers are called with the mutex released.
struct SimulatedAdNetwork::Core {
    struct Subscriber {
        std::uint64_t id;
        AdEvent event;
        std::shared_ptr<AdHandler> handler;
    };
    enum class Phase { Fresh, Loading, Loaded, Shown };
    struct Ad {
        int id = 0;
        std::string unit;
        InterstitialAd* facade = nullptr; // valid while not destroyed (destroy waits for us)
        bool destroyed = false;
        // The player left through the ad and is not back yet (its Closed is still to come).
        bool away = false;
        Phase phase = Phase::Fresh;
        std::vector<Subscriber> subscribers;
    };
    struct Pending {
        SteadyClock::time_point due;
        std::uint64_t seq;
        std::shared_ptr<Ad> ad;
        AdEvent event;
        std::string message;
    };

    mutable std::mutex mutex;
    std::condition_variable wake;      // the worker: something was scheduled, or stop
    std::condition_variable delivered; // waiters in destroy/cancel: a delivery ended
    Config config;
    bool stopping = false;
    // With a thread of its own, the network starts it at the first event it schedules: a run
    // that never asks for an ad (a headless start, a level) pays for no thread.
    bool ownThread = false;
    std::thread thread;
    std::thread::id worker;
    // The ad whose handlers the worker is calling right now, if any.
    std::shared_ptr<Ad> delivering;
    // The shown ad that covers the screen, until its end is due.
    std::shared_ptr<Ad> covering;
    std::vector<Pending> queue; // ordered by (due, seq)
    std::uint64_t nextSeq = 0;
    std::uint64_t nextSubscriber = 1;
    int nextAdId = 1;
    int live = 0;
    // The most recent records only, so a long session does not grow without bound.
    static constexpr std::size_t kMaxRecords = 4096;
    std::deque<std::string> calls;
    std::deque<RecordedRequest> requests;
    int initialised = 0;
    std::string applicationId;
    bool pauseInBackground = false;

    void record(std::string call) {
        calls.push_back(std::move(call));
        if (calls.size() > kMaxRecords) {
            calls.pop_front();
        }
    }
    void recordRequest(RecordedRequest request) {
        requests.push_back(std::move(request));
        if (requests.size() > kMaxRecords) {
            requests.pop_front();
        }
    }

    void schedule(const std::shared_ptr<Ad>& ad, AdEvent event, SteadyClock::duration after,
                  std::string message = {}) {
        Pending p{SteadyClock::now() + after, nextSeq++, ad, event, std::move(message)};
        auto at = std::upper_bound(queue.begin(), queue.end(), p, [](const auto& a, const auto& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        queue.insert(at, std::move(p));
        if (ownThread && !thread.joinable() && !stopping) {
            // The network's destructor joins it before the core can go.
            thread = std::thread([this] { run(); });
            worker = thread.get_id();
        }
        wake.notify_all();
    }

    // Blocks until no handler of `ad` runs, unless we are the worker (a handler calling back
    // into the network must not wait for itself).
    void awaitDeliveryEnd(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Ad>& ad) {
        if (std::this_thread::get_id() == worker) {
            return;
        }
        delivered.wait(lock, [&] { return delivering != ad; });
    }

    void destroy(const std::shared_ptr<Ad>& ad) {
        std::unique_lock lock(mutex);
        if (ad->destroyed) {
            return;
        }
        ad->destroyed = true;
        --live;
        if (covering == ad) {
            covering.reset();
        }
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [&](const Pending& p) { return p.ad == ad; }),
                    queue.end());
        record("destroy #" + std::to_string(ad->id));
        awaitDeliveryEnd(lock, ad);
    }

    void cancel(const std::shared_ptr<Ad>& ad, std::uint64_t subscriber) {
        std::unique_lock lock(mutex);
        auto& subs = ad->subscribers;
        subs.erase(std::remove_if(subs.begin(), subs.end(),
                                  [&](const Subscriber& s) { return s.id == subscriber; }),
                   subs.end());
        awaitDeliveryEnd(lock, ad);
    }

    void run() {
        std::unique_lock lock(mutex);
        std::vector<Subscriber> batch;
        while (!stopping) {
            if (queue.empty()) {
                wake.wait(lock);
                continue;
            }
            if (const auto due = queue.front().due; due > SteadyClock::now()) {
                wake.wait_until(lock, due);
                continue;
            }
            deliverFront(lock, batch);
        }
    }

    // Without a worker: every event that is due, delivered on the calling thread.
    void deliverDue() {
        std::unique_lock lock(mutex);
        std::vector<Subscriber> batch;
        while (!stopping && !queue.empty() && queue.front().due <= SteadyClock::now()) {
            deliverFront(lock, batch);
        }
    }

    // Delivers the first event of the queue, which is due; the lock is released around each
    // handler.
    void deliverFront(std::unique_lock<std::mutex>& lock, std::vector<Subscriber>& batch) {
        Pending p = std::move(queue.front());
        queue.erase(queue.begin());
        Ad& ad = *p.ad;
        if (ad.destroyed) {
            return;
        }
        if (p.event == AdEvent::LeftApplication && !ad.away) {
            // The player is away at the advertiser; coming back ends the ad, as a real
            // network's does: Closed follows, and the ad covers the game until then.
            ad.away = true;
            schedule(p.ad, AdEvent::Closed, seconds(config.awaySeconds));
        }
        if (p.event == AdEvent::Closed && covering == p.ad) {
            covering.reset();
        }
        if (p.event == AdEvent::Loaded) {
            ad.phase = Phase::Loaded;
        } else if (p.event == AdEvent::FailedToLoad) {
            ad.phase = Phase::Fresh; // may be loaded again
        }
        record("event #" + std::to_string(ad.id) + " " + adEventName(p.event));
        delivering = p.ad;
        batch.clear();
        for (const Subscriber& s : ad.subscribers) {
            if (s.event == p.event) {
                batch.push_back(s);
            }
        }
        const AdEventArgs args{std::move(p.message)};
        for (const Subscriber& s : batch) {
            // A handler before this one may have destroyed the ad or ended this subscription.
            bool current = std::any_of(ad.subscribers.begin(), ad.subscribers.end(),
                                       [&](const Subscriber& o) { return o.id == s.id; });
            if (ad.destroyed || !current) {
                continue;
            }
            InterstitialAd& sender = *ad.facade;
            lock.unlock();
            (*s.handler)(sender, args);
            lock.lock();
        }
        batch.clear(); // handlers go before the delivery ends, so none outlives its waiters
        delivering.reset();
        delivered.notify_all();
    }
};

namespace {

class SimulatedSubscriptionLink final : public AdSubscription::Link {
public:
    SimulatedSubscriptionLink(std::shared_ptr<SimulatedAdNetwork::Core> core,
                              std::shared_ptr<SimulatedAdNetwork::Core::Ad> ad, std::uint64_t id)
        : core_(std::move(core)), ad_(std::move(ad)), id_(id) {}
    void cancel() override { core_->cancel(ad_, id_); }

private:
    std::shared_ptr<SimulatedAdNetwork::Core> core_;
    std::shared_ptr<SimulatedAdNetwork::Core::Ad> ad_;
    std::uint64_t id_;
};

class SimulatedInterstitial final : public InterstitialAd {
public:
    using Core = SimulatedAdNetwork::Core;

    SimulatedInterstitial(std::shared_ptr<Core> core, std::shared_ptr<Core::Ad> ad)
        : core_(std::move(core)), ad_(std::move(ad)) {}
    ~SimulatedInterstitial() override { destroy(); }

    AdSubscription subscribe(AdEvent event, AdHandler handler) override {
        std::uint64_t id;
        {
            std::lock_guard lock(core_->mutex);
            if (ad_->destroyed || !handler) {
                return {};
            }
            id = core_->nextSubscriber++;
            ad_->subscribers.push_back(
                {id, event, std::make_shared<AdHandler>(std::move(handler))});
        }
        return AdSubscription(std::make_unique<SimulatedSubscriptionLink>(core_, ad_, id));
    }

    void load(const AdRequest& request) override {
        std::lock_guard lock(core_->mutex);
        if (ad_->destroyed) {
            return;
        }
        core_->recordRequest({ad_->id, ad_->unit, request});
        std::string call = "load #" + std::to_string(ad_->id) + " " + describe(request);
        if (ad_->phase != Core::Phase::Fresh) {
            core_->record(call + " (ignored: already loading or used)");
            return;
        }
        core_->record(std::move(call));
        ad_->phase = Core::Phase::Loading;
        const Config& c = core_->config;
        switch (c.mode) {
        case Mode::Fill:
            core_->schedule(ad_, AdEvent::Loaded, seconds(c.latencySeconds));
            break;
        case Mode::Fail:
            core_->schedule(ad_, AdEvent::FailedToLoad, seconds(c.latencySeconds), c.failMessage);
            break;
        case Mode::Silent:
            break;
        }
    }

    bool isLoaded() const override {
        std::lock_guard lock(core_->mutex);
        return !ad_->destroyed && ad_->phase == Core::Phase::Loaded;
    }

    void show() override {
        std::lock_guard lock(core_->mutex);
        if (ad_->destroyed) {
            return;
        }
        std::string call = "show #" + std::to_string(ad_->id);
        if (ad_->phase != Core::Phase::Loaded) {
            core_->record(call + " (ignored: not loaded)");
            return;
        }
        core_->record(std::move(call));
        ad_->phase = Core::Phase::Shown;
        const Config& c = core_->config;
        core_->schedule(ad_, AdEvent::Opening, SteadyClock::duration::zero());
        if (!c.waitForPlayer) {
            core_->schedule(ad_, c.leaveApplication ? AdEvent::LeftApplication : AdEvent::Closed,
                            seconds(c.viewSeconds));
        }
        core_->covering = ad_;
    }

    void destroy() override { core_->destroy(ad_); }

private:
    using Mode = SimulatedAdNetwork::Mode;
    using Config = SimulatedAdNetwork::Config;

    std::shared_ptr<Core> core_;
    std::shared_ptr<Core::Ad> ad_;
};

} // namespace

std::optional<SimulatedAdNetwork::Mode> SimulatedAdNetwork::modeFromName(std::string_view name) {
    if (name == "fill") {
        return Mode::Fill;
    }
    if (name == "fail") {
        return Mode::Fail;
    }
    if (name == "silent") {
        return Mode::Silent;
    }
    return std::nullopt;
}

SimulatedAdNetwork::SimulatedAdNetwork(Config config, Delivery delivery)
    : core_(std::make_shared<Core>()) {
    core_->config = std::move(config);
    std::lock_guard lock(core_->mutex);
    if (delivery == Delivery::OwnThread) {
        core_->ownThread = true;
    } else {
        // The delivering thread is the caller's: a handler that calls back must not wait.
        core_->worker = std::this_thread::get_id();
    }
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    std::thread worker;
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
        core_->queue.clear();
        core_->wake.notify_all();
        worker = std::move(core_->thread);
    }
    if (worker.joinable()) {
        worker.join();
    }
}

void SimulatedAdNetwork::deliverDue() {
    if (!core_->ownThread) {
        core_->deliverDue();
    }
}

void SimulatedAdNetwork::setConfig(Config config) {
    std::lock_guard lock(core_->mutex);
    core_->config = std::move(config);
}

SimulatedAdNetwork::Config SimulatedAdNetwork::config() const {
    std::lock_guard lock(core_->mutex);
    return core_->config;
}

void SimulatedAdNetwork::setPauseInBackground(bool pause) {
    std::lock_guard lock(core_->mutex);
    core_->pauseInBackground = pause;
    core_->record(std::string("setPauseInBackground ") + (pause ? "true" : "false"));
}

void SimulatedAdNetwork::initialise(std::string_view applicationId) {
    std::lock_guard lock(core_->mutex);
    ++core_->initialised;
    core_->applicationId = std::string(applicationId);
    core_->record("initialise " + core_->applicationId);
}

std::unique_ptr<InterstitialAd> SimulatedAdNetwork::createInterstitial(std::string_view adUnitId) {
    // The worker learns of an ad only through a later load or show, made under the mutex, so
    // the ad is complete before the worker can see it.
    auto ad = std::make_shared<Core::Ad>();
    ad->unit = std::string(adUnitId);
    auto facade = std::make_unique<SimulatedInterstitial>(core_, ad);
    ad->facade = facade.get();
    std::lock_guard lock(core_->mutex);
    ad->id = core_->nextAdId++;
    ++core_->live;
    core_->record("create #" + std::to_string(ad->id) + " " + ad->unit);
    return facade;
}

int SimulatedAdNetwork::coveringAd() const {
    std::lock_guard lock(core_->mutex);
    return core_->covering ? core_->covering->id : 0;
}

bool SimulatedAdNetwork::closePlayerAd(bool leftApplication) {
    std::lock_guard lock(core_->mutex);
    std::shared_ptr<Core::Ad> ad = core_->covering;
    if (!ad || ad->destroyed || ad->away) {
        return false; // none up, or the player is away and acts on nothing here
    }
    if (leftApplication) {
        ad->away = true; // until the return, whose Closed ends the cover
    } else {
        core_->covering.reset();
    }
    auto& queue = core_->queue;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [&](const Core::Pending& p) {
                                   return p.ad == ad && (p.event == AdEvent::Closed ||
                                                         p.event == AdEvent::LeftApplication);
                               }),
                queue.end());
    core_->record(std::string(leftApplication ? "player leaves through #" : "player closes #") +
                  std::to_string(ad->id));
    core_->schedule(ad, leftApplication ? AdEvent::LeftApplication : AdEvent::Closed,
                    SteadyClock::duration::zero());
    if (leftApplication) {
        core_->schedule(ad, AdEvent::Closed, seconds(core_->config.awaySeconds));
    }
    return true;
}

std::vector<std::string> SimulatedAdNetwork::calls() const {
    std::lock_guard lock(core_->mutex);
    return {core_->calls.begin(), core_->calls.end()};
}

std::vector<SimulatedAdNetwork::RecordedRequest> SimulatedAdNetwork::requests() const {
    std::lock_guard lock(core_->mutex);
    return {core_->requests.begin(), core_->requests.end()};
}

int SimulatedAdNetwork::initialiseCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialised;
}

std::string SimulatedAdNetwork::applicationId() const {
    std::lock_guard lock(core_->mutex);
    return core_->applicationId;
}

bool SimulatedAdNetwork::pauseInBackground() const {
    std::lock_guard lock(core_->mutex);
    return core_->pauseInBackground;
}

int SimulatedAdNetwork::liveAds() const {
    std::lock_guard lock(core_->mutex);
    return core_->live;
}

std::size_t SimulatedAdNetwork::pendingEvents() const {
    std::lock_guard lock(core_->mutex);
    return core_->queue.size();
}

std::size_t SimulatedAdNetwork::awaitedEvents() const {
    std::lock_guard lock(core_->mutex);
    return static_cast<std::size_t>(
        std::count_if(core_->queue.begin(), core_->queue.end(), [](const Core::Pending& p) {
            return p.event == AdEvent::Loaded || p.event == AdEvent::FailedToLoad ||
                   p.event == AdEvent::Opening;
        }));
}

bool SimulatedAdNetwork::idle() const {
    std::lock_guard lock(core_->mutex);
    return core_->queue.empty() && core_->delivering == nullptr;
}

} // namespace wb
