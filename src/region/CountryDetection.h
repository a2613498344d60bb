#pragma once
// Finds out in which country the player is: from a code the caller gives (one the player typed),
// from the code saved by an earlier successful run, or from an IP-geolocation lookup. A location
// run fills the public state below from the country table and the flag images, logs the result,
// saves the code when allowed, and hands over to the consent gate.
//
// The main run and the lookup always run on this component. Locate() and Locate(code) return
// wrapper runs for a caller to start on its own component; they start the main run here and end
// when it has ended. Overlapping runs are allowed: each resets the state when it starts and
// writes it when it ends, and what remains is what was written last.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Run.h"
#include "platform/math/Vector2.h"
#include "platform/services/ResourceStore.h"

#include "platform/core/SceneFields.h"
#include <memory>
#include <string>

namespace wb {

class CountryData;
class SceneObject;

class CountryDetection : public Component {
public:
    // The table for every lookup; when absent at creation, the one on this object is taken.
    Ref<CountryData> countryData;
    // Start a location run when the component is created.
    bool autoStart = false;
    // Allows both reading and writing the saved code ("CountryCode").
    bool saveCountryCode = false;

    std::string countryCode;   // "XX" after a run that found nothing
    std::string countryName;   // "Unknown" for a code not in the table
    std::string continentName; // "Unknown" for a code not in the table
    float lng = 0.0f;          // degrees, east positive
    float lat = 0.0f;          // degrees, north positive
    // Resource folder of the flag images, under the density prefix, with its trailing slash.
    std::string flagPath = "flags/";
    // Size at which the display draws the flag; nothing here reads it.
    Vector2 flagDimensions{56.0f, 42.0f};
    std::shared_ptr<const Texture2D> flagTexture;
    std::string statusMessage; // "" or "Could not determine Location"
    bool done = false;         // set when a run has ended
    bool success = false;      // at a run's end: whether it located a country
    // The consent panel the gate shows for listed countries.
    Ref<SceneObject> GDPRPanel;

    void onCreate() override;

    // Wrapper runs, not yet started: the main run Locate("", true) / Locate(code, false).
    Run Locate();
    Run Locate(std::string useCountryCode);
    // The main location run, not yet started.
    Run Locate(std::string useCountryCode, bool loadSavedData);
    // Starts the main run Locate("", true) on this component now (for a control of the scene).
    void LocateNow();

    // Takes the saved code into countryCode when saving is allowed and a code is saved.
    bool LoadSavedCountryCode();
    // Fills code, name, continent and flag for a code; true when it counts as located.
    bool LoadData(const std::string& useCountryCode);
    // The IP-geolocation lookup, not yet started.
    Run GetCountryCodeViaIP();

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<CountryDetection>(
            "CountryDetection", field("countryData", &CountryDetection::countryData),
            field("autoStart", &CountryDetection::autoStart),
            field("saveCountryCode", &CountryDetection::saveCountryCode),
            field("flagPath", &CountryDetection::flagPath),
            field("flagDimensions", &CountryDetection::flagDimensions),
            field("GDPRPanel", &CountryDetection::GDPRPanel),
            operation("LocateNow", &CountryDetection::LocateNow));
    }

private:
    static Run LocateAndWait(Ref<CountryDetection> self, std::string useCountryCode,
                             bool loadSavedData);
    std::shared_ptr<const Texture2D> LoadFlag(const std::string& cc);
    // The consent gate: shows the panel for listed codes, else allows personalised ads and
    // moves on to the menu.
    void CheckGDPRCountryCode();
};

} // namespace wb
