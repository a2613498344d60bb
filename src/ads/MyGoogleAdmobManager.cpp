/*
 * Keeps one ad manager alive across scene loads and runs one interstitial at a time through the
 * SDK. Creation records the instance, start initialises the SDK, and each request replaces the ad,
 * subscribes the handlers and then loads. Showing is a separate, later call that asks the ad
 * whether its load has finished. The handlers change none of this state.
 */
#include "ads/MyGoogleAdmobManager.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/GameSettings.h"
#include "platform/services/Log.h"
#include "platform/services/PrefStore.h"
#include "platform/services/SceneManager.h"

#include <string>

namespace wb {

Ref<MyGoogleAdmobManager> MyGoogleAdmobManager::_instance;

MyGoogleAdmobManager::~MyGoogleAdmobManager() {
    // End the handlers before anything they reach goes away; both calls wait for a handler
    // that is running on the SDK's thread.
    for (auto& s : subscriptions_) {
        s.reset();
    }
    interstitial.reset();
}

MyGoogleAdmobManager* MyGoogleAdmobManager::Instance() {
    return _instance.get();
}

void MyGoogleAdmobManager::onCreate() {
    // A second manager, such as one from a reloaded scene, destroys its own object and leaves the
    // recorded one in place. Once the recorded one is gone, the next manager created takes over.
    if (MyGoogleAdmobManager* earlier = _instance.get(); earlier != nullptr && earlier != this) {
        object().destroy();
        return;
    }
    _instance = ref<MyGoogleAdmobManager>();
    // Only a root object can survive scene loads: a parent left behind would take it along.
    if (transform().parent() != nullptr) {
        transform().setParent(nullptr);
    }
    runtime().scenes().keepAcrossLoads(object());
}

void MyGoogleAdmobManager::onStart() {
    AdSdk& sdk = runtime().ads();
    sdk.setPauseInBackground(true);
    sdk.initialise(runtime().settings().adAppId);
}

void MyGoogleAdmobManager::RequestInterstitial() {
    AdSdk& sdk = runtime().ads();
    if (interstitial) {
        interstitial->destroy();
    }
    interstitial = sdk.createInterstitial(runtime().settings().adUnitId);
    InterstitialAd& ad = *interstitial;
    // Subscribing comes before load() so that an event raised early in the load still finds its
    // handler. The lambdas capture this, so no subscription may outlive the manager.
    subscriptions_[0] =
        ad.subscribe(AdEvent::Loaded, [this](InterstitialAd& s, const AdEventArgs& a) {
            HandleInterstitialLoaded(s, a);
        });
    subscriptions_[1] =
        ad.subscribe(AdEvent::FailedToLoad, [this](InterstitialAd& s, const AdEventArgs& a) {
            HandleInterstitialFailedToLoad(s, a);
        });
    subscriptions_[2] =
        ad.subscribe(AdEvent::Opening, [this](InterstitialAd& s, const AdEventArgs& a) {
            HandleInterstitialOpened(s, a);
        });
    subscriptions_[3] =
        ad.subscribe(AdEvent::Closed, [this](InterstitialAd& s, const AdEventArgs& a) {
            HandleInterstitialClosed(s, a);
        });
    subscriptions_[4] =
        ad.subscribe(AdEvent::LeftApplication, [this](InterstitialAd& s, const AdEventArgs& a) {
            HandleInterstitialLeftApplication(s, a);
        });
    AdRequest request = CreateAdRequest();
    ad.load(request);
}

// No ad requested yet, one still loading and one that failed all end in the same log line; nothing
// is queued to show later.
void MyGoogleAdmobManager::ShowInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    runtime().log().info("Interstitial is not ready yet");
}

// The log line names the branch taken, not the stored value: a preference of 2 adds no extra and
// logs "NPA 0".
AdRequest MyGoogleAdmobManager::CreateAdRequest() {
    if (runtime().prefs().getInt("NPA") == 1) {
        runtime().log().info("NPA 1");
        return AdRequestBuilder().addKeyword("game").addExtra("npa", "1").build();
    }
    runtime().log().info("NPA 0");
    return AdRequestBuilder().addKeyword("game").build();
}

void MyGoogleAdmobManager::HandleInterstitialLoaded(InterstitialAd&, const AdEventArgs&) {
    runtime().log().info("HandleInterstitialLoaded event received");
}

// A failure is not retried; the failed ad stays in place until the next RequestInterstitial()
// replaces it.
void MyGoogleAdmobManager::HandleInterstitialFailedToLoad(InterstitialAd&,
                                                          const AdEventArgs& args) {
    runtime().log().info("HandleInterstitialFailedToLoad event received with message: " +
                         args.message);
}

void MyGoogleAdmobManager::HandleInterstitialOpened(InterstitialAd&, const AdEventArgs&) {
    runtime().log().info("HandleInterstitialOpened event received");
}

// Closing does not load a successor, so another showing needs a new request first.
void MyGoogleAdmobManager::HandleInterstitialClosed(InterstitialAd&, const AdEventArgs&) {
    runtime().log().info("HandleInterstitialClosed event received");
}

void MyGoogleAdmobManager::HandleInterstitialLeftApplication(InterstitialAd&, const AdEventArgs&) {
    runtime().log().info("HandleInterstitialLeftApplication event received");
}

} // namespace wb
