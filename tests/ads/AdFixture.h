#pragma once
// A test world wired to a simulated ad network with short latencies.
#include "ads/MyGoogleAdmobManager.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "support/TestWorld.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace wb::test {

inline SimulatedAdConfig fastAds(SimulatedAdMode mode = SimulatedAdMode::Fill) {
    SimulatedAdConfig c;
    c.mode = mode;
    c.latencySeconds = 0.001;
    c.viewSeconds = 0.001;
    c.awaySeconds = 0.001;
    return c;
}

// Polls `done` with short sleeps, for at most a few seconds.
inline bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

struct AdFixture {
    explicit AdFixture(SimulatedAdConfig config = fastAds()) : net(config) {
        tw.world.services().setAds(&net);
        tw.watchIo([this] { return net.awaitedEvents() > 0; });
        tw.world.services().mutableSettings().adAppId = "test-app~0000000001";
        tw.world.services().mutableSettings().adUnitId = "test-app/0000000002";
    }
    // A scene whose root object "AdManager" carries the manager; returns it.
    MyGoogleAdmobManager& managerScene(const std::string& name = "Start") {
        MyGoogleAdmobManager* m = nullptr;
        tw.scene(name, [&](World& w) {
            m = &w.createObject("AdManager").addComponent<MyGoogleAdmobManager>();
        });
        return *m;
    }
    bool waitLogged(const std::string& line) {
        return eventually([&] { return tw.logged(line); });
    }
    int countStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : tw.log()) {
            n += l.rfind(prefix, 0) == 0;
        }
        return n;
    }

    SimulatedAdNetwork net; // outlives the world and the manager in it
    TestWorld tw;
};

inline const char* kLoaded = "HandleInterstitialLoaded event received";
inline const char* kNotReady = "Interstitial is not ready yet";

} // namespace wb::test
