/*
 * Has the recorded manager drop its current interstitial and load another.
 */
#include "ads/MyAdRequests.h"

#include "ads/MyGoogleAdmobManager.h"

namespace wb {

void MyAdRequests::onStart() {
    if (MyGoogleAdmobManager* manager = MyGoogleAdmobManager::Instance()) {
        manager->RequestInterstitial();
    }
}

} // namespace wb
