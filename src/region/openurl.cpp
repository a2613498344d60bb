#include "region/openurl.h"

#include "platform/core/Runtime.h"
#include "platform/services/Application.h"
#include "platform/services/Browser.h"
#include "platform/services/GameSettings.h"
#include "platform/services/PrefStore.h"
#include "platform/services/SceneManager.h"

namespace wb {

// The answer is written before the scene load begins, so the menu's ads already see it.
void openurl::ButtonYesNPA() {
    runtime().prefs().setInt("NPA", 0);
    runtime().scenes().load("Menu");
}

void openurl::ButtonNoNPA() {
    runtime().prefs().setInt("NPA", 1);
    runtime().scenes().load("Menu");
}

void openurl::ButtonLater() {
    runtime().app().quit();
}

void openurl::OpenURLNow() {
    runtime().browser().open(runtime().settings().privacyPolicyUrl);
}

void openurl::OpenPaidApp() {}

} // namespace wb
