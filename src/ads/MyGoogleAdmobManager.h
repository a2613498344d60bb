#pragma once
// The one long-lived owner of interstitial advertising: it makes itself the process-wide
// instance at creation and survives every scene load, starts the ad SDK when first enabled,
// and requests and shows interstitials when a caller (an ad trigger) asks. Each ad event
// writes one log line.
//
// Requests honour the consent answer: the integer preference "NPA", read afresh for every
// request (exactly 1 adds the extra "npa" = "1").
//
// Threads: everything runs on the main thread except the five Handle... handlers, which the
// SDK calls on its own thread; they only write to the log.

#include "platform/core/Component.h"
#include "platform/services/AdSdk.h"

#include "platform/core/SceneFields.h"
#include <array>
#include <memory>

namespace wb {

class MyGoogleAdmobManager : public Component {
public:
    ~MyGoogleAdmobManager() override;

    // The recorded instance, or nullptr when none was created or it has been destroyed.
    static MyGoogleAdmobManager* Instance();

    void onCreate() override;
    void onStart() override;

    // Destroys the previous interstitial, whatever its state, and starts loading a new one.
    void RequestInterstitial();
    // Shows the current interstitial if the SDK says it is loaded; else logs that it is not.
    void ShowInterstitial();

    void HandleInterstitialLoaded(InterstitialAd& sender, const AdEventArgs& args);
    void HandleInterstitialFailedToLoad(InterstitialAd& sender, const AdEventArgs& args);
    void HandleInterstitialOpened(InterstitialAd& sender, const AdEventArgs& args);
    void HandleInterstitialClosed(InterstitialAd& sender, const AdEventArgs& args);
    void HandleInterstitialLeftApplication(InterstitialAd& sender, const AdEventArgs& args);

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<MyGoogleAdmobManager>(
            "MyGoogleAdmobManager",
            operation("RequestInterstitial", &MyGoogleAdmobManager::RequestInterstitial),
            operation("ShowInterstitial", &MyGoogleAdmobManager::ShowInterstitial));
    }

private:
    AdRequest CreateAdRequest();

    static Ref<MyGoogleAdmobManager> _instance;
    std::unique_ptr<InterstitialAd> interstitial;
    // Declared after the ad so they end first; each waits for a handler that is running.
    std::array<AdSubscription, 5> subscriptions_;
};

} // namespace wb
