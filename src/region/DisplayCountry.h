#pragma once
// The start-up screen's country display, drawn in the scaled immediate-mode GUI.
//
// It begins a location run when created and, in every GUI event, draws the vignette and then one
// of three states, decided afresh from the detection:
//   detecting    (`done` false): only the loading indicator shows;
//   result       the flag, "Name, Continent" (or the status message) beside it, and an invisible
//                button over the flag that opens the manual entry;
//   manual entry a two-letter code field over the flag, "Enter Country Code" beside it and the
//                on-screen keyboard; Return or the keyboard's done hands the code to the
//                detection, which runs again for it (back to detecting).
//
// Layout in reference units from the screen's top-left corner, W x H the detection's
// flagDimensions: flag rectangle (offset.x, offset.y, W, H), text rectangle
// (offset.x + W + 5, offset.y, 400, H).
//
// In the result state a GUI event allocates nothing: the label text is rebuilt only when the
// detection's name or continent changes.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/services/ScreenKeyboard.h"

#include "platform/core/SceneFields.h"
#include <memory>
#include <string>

namespace wb {

class CountryDetection;
class LoadingIndicator;
class ScreenCtrl;
class SingleGUIStyle;
class Texture2D;

class DisplayCountry : public Component {
public:
    // The detection that is started, shown and re-run.
    Ref<CountryDetection> countryDetection;
    // Style holders of the labels and of the code field; at start each is replaced by the holder
    // of the same name in the density-matched folder (none when that folder lacks it).
    std::shared_ptr<const SingleGUIStyle> labelStyle;
    std::shared_ptr<const SingleGUIStyle> inputfieldStyle;
    // The spinner shown while detection runs.
    Ref<LoadingIndicator> loadingIndicator;
    // Drawn over the whole screen in every GUI event.
    std::shared_ptr<const Texture2D> vignette;
    // The flag's top-left corner, reference units from the screen's top-left corner.
    Vector2 offset{10.0f, 10.0f};
    // The on-screen keyboard opened for manual entry; dropped when it reports done.
    std::shared_ptr<KeyboardSession> keyboard;

    void onCreate() override;
    void onStart() override;
    void onGui() override;

    // Read-only views of the manual entry, for tools and tests.
    bool manualEntryOpen() const { return inputManually; }
    const std::string& enteredCode() const { return inputCC; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<DisplayCountry>(
            "DisplayCountry", field("countryDetection", &DisplayCountry::countryDetection),
            field("labelStyle", &DisplayCountry::labelStyle),
            field("inputfieldStyle", &DisplayCountry::inputfieldStyle),
            field("loadingIndicator", &DisplayCountry::loadingIndicator),
            field("vignette", &DisplayCountry::vignette), field("offset", &DisplayCountry::offset));
    }

private:
    // Hands the entered code (its first two characters, upper case; "XX" when shorter) to the
    // detection and returns to the detecting state.
    void ProcessManualInput();

    Vector2 flagSize() const;
    // Centre of the flag rectangle, reference units from the screen's top-left corner.
    Vector2 flagCentre() const;
    void showIndicatorAtFlag();
    void drawManualEntry(const Rect& flagRect, const Rect& textRect);
    void drawResult(const CountryDetection& detection, const Rect& flagRect, const Rect& textRect);

    bool inputManually = false;
    std::string inputCC;

    // "Name, Continent" as last built, and the two texts it was built from.
    std::string labelText_;
    std::string labelName_;
    std::string labelContinent_;
};

} // namespace wb
