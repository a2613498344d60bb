// Cost of the ad path on the main thread: one RequestInterstitial (destroy the previous ad,
// create, subscribe five handlers, build the request, load) and one ShowInterstitial that finds
// nothing loaded; and the wall time from a load to its Loaded handler on the network's thread
// with zero latency.
#include "ads/MyGoogleAdmobManager.h"
#include "engine/World.h"
#include "engine/ads/SimulatedAdNetwork.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace wb {
namespace {

SimulatedAdConfig silent() {
    SimulatedAdConfig c;
    c.mode = SimulatedAdMode::Silent;
    return c;
}

void BM_RequestInterstitial(benchmark::State& state) {
    SimulatedAdNetwork net(silent());
    World world;
    world.services().setAds(&net);
    MyGoogleAdmobManager* m = nullptr;
    world.loadSceneNow("Start", [&](World& w) {
        m = &w.createObject("AdManager").addComponent<MyGoogleAdmobManager>();
    });
    world.step(1.0f / 60);
    for (auto _ : state) {
        m->RequestInterstitial();
    }
}
BENCHMARK(BM_RequestInterstitial);

void BM_ShowInterstitialNotReady(benchmark::State& state) {
    SimulatedAdNetwork net(silent());
    World world;
    world.services().setAds(&net);
    MyGoogleAdmobManager* m = nullptr;
    world.loadSceneNow("Start", [&](World& w) {
        m = &w.createObject("AdManager").addComponent<MyGoogleAdmobManager>();
    });
    m->RequestInterstitial();
    for (auto _ : state) {
        m->ShowInterstitial();
    }
}
BENCHMARK(BM_ShowInterstitialNotReady);

void BM_LoadToLoadedHandler(benchmark::State& state) {
    SimulatedAdConfig c;
    c.latencySeconds = 0;
    SimulatedAdNetwork net(c);
    AdRequest request = AdRequestBuilder().addKeyword("game").build();
    for (auto _ : state) {
        auto ad = net.createInterstitial("unit");
        std::atomic<bool> loaded{false};
        AdSubscription sub = ad->subscribe(
            AdEvent::Loaded, [&](InterstitialAd&, const AdEventArgs&) { loaded = true; });
        ad->load(request);
        while (!loaded) {
            std::this_thread::yield();
        }
    }
}
BENCHMARK(BM_LoadToLoadedHandler)->UseRealTime();

} // namespace
} // namespace wb
