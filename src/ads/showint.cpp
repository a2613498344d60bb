/*
 * Tries to show the manager's ad once, without waiting for a load.
 */
#include "ads/showint.h"

#include "ads/MyGoogleAdmobManager.h"

namespace wb {

void showint::onStart() {
    if (MyGoogleAdmobManager* manager = MyGoogleAdmobManager::Instance()) {
        manager->ShowInterstitial();
    }
}

} // namespace wb
