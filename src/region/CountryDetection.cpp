#include "region/CountryDetection.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Clock.h"
#include "platform/services/GameSettings.h"
#include "platform/services/Log.h"
#include "platform/services/PrefStore.h"
#include "platform/services/SceneManager.h"
#include "platform/services/WebClient.h"
#include "platform/text/NumberParsing.h"
#include "region/CountryData.h"
#include "region/LookupResponse.h"
#include "screen_gui/ScreenCtrl.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace wb {

namespace {

constexpr std::string_view kSavedCodeKey = "CountryCode";
constexpr float kPollSeconds = 0.2f;
constexpr float kLookupLimitSeconds = 8.0f;

// The European Economic Area and the United Kingdom: players here are asked about personalised
// ads before the game goes on. Exact, case-sensitive codes.
constexpr std::array<std::string_view, 31> consentCountryCodes = {
    "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU", "IE",
    "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};

const std::string kUnknown = "Unknown";

} // namespace

void CountryDetection::onCreate() {
    if (!countryData.alive()) {
        countryData = object().getRef<CountryData>();
    }
    if (autoStart) {
        startRun(Locate());
    }
}

Run CountryDetection::Locate() {
    return LocateAndWait(ref<CountryDetection>(), "", true);
}

Run CountryDetection::Locate(std::string useCountryCode) {
    return LocateAndWait(ref<CountryDetection>(), std::move(useCountryCode), false);
}

// Holds the detection weakly: the caller's component may outlive it, and then the wrapper just
// ends.
Run CountryDetection::LocateAndWait(Ref<CountryDetection> self, std::string useCountryCode,
                                    bool loadSavedData) {
    if (CountryDetection* detection = self.get()) {
        RunHandle main = detection->startRun(detection->Locate(useCountryCode, loadSavedData));
        co_await waitFor(main);
    }
}

void CountryDetection::LocateNow() {
    startRun(Locate("", true));
}

Run CountryDetection::Locate(std::string useCountryCode, bool loadSavedData) {
    Log& log = runtime().log();
    log.info("Locate: " + (countryCode.empty() ? std::string("Current Location") : countryCode) +
             ", " + (loadSavedData ? "allowed to load saved location" : "ignoring saved data"));

    countryCode = useCountryCode;
    done = false;
    success = false;
    countryName.clear();
    continentName.clear();
    flagTexture.reset();
    statusMessage.clear();

    if (!useCountryCode.empty()) {
        if (countryCode == "UK") {
            countryCode = "GB";
        }
        if (const CountryData* table = countryData.get()) {
            const int id = table->GetCountryID(countryCode);
            if (id >= 0) {
                lng = table->countryInfo[id].lng;
                lat = table->countryInfo[id].lat;
            }
        }
    }

    bool savedGiven = loadSavedData && LoadSavedCountryCode() && !useCountryCode.empty();
    const bool lookupWanted = !savedGiven && (countryCode.empty() || countryCode == "XX");
    if (lookupWanted && runtime().settings().ipLookupUrl.empty()) {
        // A build whose settings name no lookup service (a page without its config.json) must
        // not decide for the player as if the country were known to need no question: it says
        // so, and the start screen waits for a code typed on it (a tap on the flag).
        log.warning("No lookup address is set (ipLookupUrl): the country is not looked up; tap "
                    "the flag to enter the country's code");
        countryCode = "XX";
        flagTexture = LoadFlag("XX");
        statusMessage = "No lookup address set: tap the flag";
        done = true;
        co_return;
    }
    if (!savedGiven) {
        if (countryCode.empty() || countryCode == "XX") {
            RunHandle lookup = startRun(GetCountryCodeViaIP());
            co_await waitFor(lookup);
        }
        if (countryCode.empty() || countryCode == "XX") {
            statusMessage = "Could not determine Location";
            countryCode = "XX";
        }
    }

    success = LoadData(countryCode);
    done = true;

    log.info("CountryDetection.Locate: " + std::string(success ? "Located!" : "Could not locate.") +
             " - " + countryCode + ", " + countryName + ", " + continentName);

    if (success && saveCountryCode) {
        runtime().prefs().setString(kSavedCodeKey, countryCode);
    }
    CheckGDPRCountryCode();
}

bool CountryDetection::LoadSavedCountryCode() {
    PrefStore& prefs = runtime().prefs();
    if (!saveCountryCode || !prefs.hasKey(kSavedCodeKey)) {
        return false;
    }
    countryCode = prefs.getString(kSavedCodeKey);
    return true;
}

bool CountryDetection::LoadData(const std::string& useCountryCode) {
    countryCode = useCountryCode;
    // Without a table every code reads as one the table does not know.
    const CountryData* table = countryData.get();
    continentName = table ? table->GetContinentName(useCountryCode) : kUnknown;
    countryName = table ? table->GetCountryName(useCountryCode) : kUnknown;
    flagTexture = LoadFlag(useCountryCode);
    if (!flagTexture) {
        flagTexture = LoadFlag("XX");
    }
    return !continentName.empty() && !countryName.empty() && !countryCode.empty() &&
           countryCode != "XX";
}

std::shared_ptr<const Texture2D> CountryDetection::LoadFlag(const std::string& cc) {
    ScreenCtrl* screen = ScreenCtrl::instance(runtime());
    // The code may come from a web answer, a saved preference or the player's typing: only the
    // plain two-letter form may become part of a resource path.
    if (screen == nullptr || !isPlainCountryCode(cc)) {
        return nullptr;
    }
    return runtime().resources().load<Texture2D>(screen->ResourcePath() + flagPath + cc);
}

Run CountryDetection::GetCountryCodeViaIP() {
    Runtime& rt = runtime();
    std::shared_ptr<WebRequest> request = rt.web().get(rt.settings().ipLookupUrl + "/json.gp");
    const float startTime = rt.clock().gameTime();

    // Polled every 0.2 s of game time rather than every frame; the first test is made at once.
    while (request && !request->isDone() && request->error().empty()) {
        if (rt.clock().gameTime() - startTime > kLookupLimitSeconds) {
            break;
        }
        co_await waitSeconds(kPollSeconds);
    }

    if (request && !request->error().empty()) {
        rt.log().info(request->error());
    }
    if (!request || !request->isDone() || !request->error().empty() || request->text().empty()) {
        countryCode = "XX";
        co_return;
    }

    // An answer without a code counts as no answer: nothing usable, nothing touched. So does
    // one whose code is not two upper-case letters: no country is named so ("..", "de", a NUL),
    // and saved it would stand for every later start, which would never look up again.
    LookupResult answer = readLookupResponse(request->text());
    if (!answer.usable || !isPlainCountryCode(answer.code)) {
        countryCode = "XX";
        co_return;
    }
    countryCode = answer.code;
    rt.log().info("CountryCode from IP: " + countryCode);
    // A coordinate that is missing or does not parse becomes 0; the other stands on its own.
    if (!answer.lngText || !parseNumber(*answer.lngText, lng)) {
        lng = 0.0f;
    }
    if (!answer.latText || !parseNumber(*answer.latText, lat)) {
        lat = 0.0f;
    }
}

void CountryDetection::CheckGDPRCountryCode() {
    const bool listed = std::find(consentCountryCodes.begin(), consentCountryCodes.end(),
                                  countryCode) != consentCountryCodes.end();
    if (listed) {
        // The player decides on the panel; nothing is written and the scene stays.
        if (SceneObject* panel = GDPRPanel.get()) {
            panel->setActive(true);
        }
        return;
    }
    runtime().prefs().setInt("NPA", 0);
    runtime().scenes().load("Menu");
}

} // namespace wb
