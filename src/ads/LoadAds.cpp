/*
 * Starts a fresh interstitial load through the manager, discarding any earlier ad.
 */
#include "ads/LoadAds.h"

#include "ads/MyGoogleAdmobManager.h"

namespace wb {

void LoadAds::onStart() {
    if (MyGoogleAdmobManager* manager = MyGoogleAdmobManager::Instance()) {
        manager->RequestInterstitial();
    }
}

} // namespace wb
