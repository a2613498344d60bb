#include "region/DisplayCountry.h"

#include "platform/core/Runtime.h"
#include "platform/services/Gui.h"
#include "platform/services/Log.h"
#include "platform/services/ResourceStore.h"
#include "region/CountryDetection.h"
#include "screen_gui/LoadingIndicator.h"
#include "screen_gui/ScreenCtrl.h"
#include "screen_gui/SingleGUIStyle.h"

namespace wb {

namespace {

// Size of a flag when no detection is assigned: the detection's own default.
constexpr Vector2 kDefaultFlagSize{56.0f, 42.0f};
constexpr float kTextGap = 5.0f;
constexpr float kTextWidth = 400.0f;
constexpr std::size_t kCodeLength = 2;

// Byte length of the first `count` characters of UTF-8 text (all of it when shorter), so a cut
// never splits a character the player typed.
std::size_t prefixBytes(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) {
                return i;
            }
            ++seen;
        }
    }
    return text.size();
}

// Number of UTF-8 characters in `text`.
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (char ch : text) {
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// Upper case for the ASCII letters only: a code must not depend on the device's language.
std::string upperAscii(std::string text) {
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return text;
}

const GuiStyle* styleOf(const std::shared_ptr<const SingleGUIStyle>& holder) {
    return holder ? &holder->style : nullptr;
}

} // namespace

Vector2 DisplayCountry::flagSize() const {
    const CountryDetection* detection = countryDetection.get();
    return detection ? detection->flagDimensions : kDefaultFlagSize;
}

Vector2 DisplayCountry::flagCentre() const {
    const Vector2 size = flagSize();
    return {offset.x + size.x * 0.5f, offset.y + size.y * 0.5f};
}

void DisplayCountry::showIndicatorAtFlag() {
    if (LoadingIndicator* indicator = loadingIndicator.get()) {
        indicator->Show(flagCentre());
    }
}

void DisplayCountry::onCreate() {
    showIndicatorAtFlag();
    if (CountryDetection* detection = countryDetection.get()) {
        startRun(detection->Locate());
    }
}

void DisplayCountry::onStart() {
    ScreenCtrl* screen = ScreenCtrl::instance(runtime());
    if (screen == nullptr) {
        return;
    }
    // The scene names the style; the density folder supplies it. There is no fallback to the
    // scene's holder: every density folder must carry both styles.
    ResourceStore& resources = runtime().resources();
    for (auto* holder : {&labelStyle, &inputfieldStyle}) {
        if (*holder) {
            *holder = SingleGUIStyle::load(resources, screen->ResourcePath() + (*holder)->name);
        }
    }
}

void DisplayCountry::onGui() {
    ScreenCtrl* screen = ScreenCtrl::instance(runtime());
    if (screen == nullptr) {
        return;
    }
    Gui& gui = runtime().gui();
    gui.setMatrix(screen->matrix);
    gui.drawTexture(screen->FullScreenRect(), vignette.get());

    CountryDetection* detection = countryDetection.get();
    LoadingIndicator* indicator = loadingIndicator.get();
    // Without a detection nothing can ever finish: the screen stays in the detecting state.
    if (detection == nullptr || !detection->done) {
        // A run this component did not start (the detection's own autoStart, a scene control)
        // finds the spinner off. It goes over the flag area, where the other two starts put it,
        // so the player sees the same busy screen whoever started the run.
        if (indicator != nullptr && !indicator->on) {
            indicator->Show(flagCentre());
        }
        return;
    }
    if (indicator != nullptr && indicator->on) {
        indicator->Hide();
    }

    const Vector2 size = detection->flagDimensions;
    const Rect flagRect = screen->ScaledRectTopLeft(offset.x, offset.y, size.x, size.y);
    const Rect textRect =
        screen->ScaledRectTopLeft(offset.x + size.x + kTextGap, offset.y, kTextWidth, size.y);
    if (inputManually) {
        drawManualEntry(flagRect, textRect);
    } else {
        drawResult(*detection, flagRect, textRect);
    }
}

void DisplayCountry::drawManualEntry(const Rect& flagRect, const Rect& textRect) {
    Gui& gui = runtime().gui();
    if (keyboard) {
        inputCC = keyboard->text();
        if (keyboard->done()) {
            inputCC = keyboard->text();
            keyboard.reset();
            ProcessManualInput();
            // The entry is closed: drawing it again, or letting a Return in this same event hand
            // the code over a second time, would start a second run for one entry.
            return;
        }
    }
    if (gui.eventKey() == Key::Enter) {
        ProcessManualInput();
        return;
    }

    gui.setNextControlName("CCField");
    inputCC = gui.textField(flagRect, inputCC, styleOf(inputfieldStyle));
    if (characterCount(inputCC) > kCodeLength) {
        inputCC.resize(prefixBytes(inputCC, kCodeLength));
    }
    gui.focusControl("CCField");
    gui.label(textRect, "Enter Country Code", styleOf(labelStyle));
}

void DisplayCountry::drawResult(const CountryDetection& detection, const Rect& flagRect,
                                const Rect& textRect) {
    Gui& gui = runtime().gui();
    if (detection.flagTexture) {
        gui.drawTexture(flagRect, detection.flagTexture.get());
    }
    if (!detection.countryName.empty()) {
        // Rebuilt only when the detection's texts change, so a steady screen allocates nothing.
        // The name is not empty here, so the first pass always differs from the empty cache.
        if (labelName_ != detection.countryName || labelContinent_ != detection.continentName) {
            labelName_ = detection.countryName;
            labelContinent_ = detection.continentName;
            labelText_ = labelName_ + ", " + labelContinent_;
        }
        gui.label(textRect, labelText_, styleOf(labelStyle));
    } else {
        gui.label(textRect, detection.statusMessage, styleOf(labelStyle));
    }

    if (gui.button(flagRect)) {
        inputManually = true;
        inputCC.clear();
        keyboard = runtime().keyboard().open("", KeyboardLayout::Default, false, false);
    }
}

void DisplayCountry::ProcessManualInput() {
    runtime().log().info("ProcessManualInput");
    showIndicatorAtFlag();
    std::string code = "XX";
    if (characterCount(inputCC) >= kCodeLength) {
        code = upperAscii(inputCC.substr(0, prefixBytes(inputCC, kCodeLength)));
    }
    if (CountryDetection* detection = countryDetection.get()) {
        startRun(detection->Locate(std::move(code)));
    }
    inputManually = false;
}

} // namespace wb
