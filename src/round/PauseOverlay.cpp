#include "round/PauseOverlay.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Audio.h"
#include "platform/services/Fullscreen.h"
#include "platform/services/InputSource.h"
#include "platform/services/PlayControl.h"
#include "platform/services/PrefStore.h"
#include "platform/services/SceneManager.h"
#include "platform/services/Screen.h"
#include "round/Round.h"

#include <cmath>

namespace wb {

namespace {
constexpr float kPad = 20.0f;
constexpr float kTitleRow = 60.0f;
constexpr float kHintRow = 30.0f;
constexpr float kButtonHeight = 56.0f;
constexpr float kButtonGap = 14.0f;
} // namespace

float PauseOverlay::panelHeight() const {
    const auto n = static_cast<float>(buttons_.count());
    return 2 * kPad + kTitleRow + kHintRow + n * kButtonHeight + (n - 1) * kButtonGap;
}

void PauseOverlay::onStart() {
    scale_.find(*this);
    buttons_.setCount(runtime().fullscreen().available() ? kFullscreen + 1 : kFullscreen);
    if (Round* r = runtime().scenes().findFirst<Round>()) {
        round_ = r->ref<Round>();
    }
    PrefStore& prefs = runtime().prefs();
    runtime().play().setSoundOn(!prefs.hasKey("Sound") || prefs.getInt("Sound") != 0);
}

bool PauseOverlay::roundOver() const {
    const Round* r = round_.get();
    return r != nullptr && r->state() == Round::State::Over;
}

bool PauseOverlay::open() const {
    return runtime().play().paused() && !roundOver() && !leaving_;
}

bool PauseOverlay::anyPressed(const std::vector<Key>& list) const {
    const InputSource& in = runtime().input();
    if (!in.anyPressed()) {
        return false;
    }
    for (Key k : list) {
        if (in.keyPressed(k)) {
            return true;
        }
    }
    return false;
}

void PauseOverlay::onFrame() {
    PlayControl& play = runtime().play();
    if (leaving_ || roundOver()) {
        return;
    }
    if (!play.paused()) {
        if (play.focusLost()) {
            pauseWhenUncovered_ = true;
        }
        if (pauseWhenUncovered_ || anyPressed(keys) || anyPressed(openKeys)) {
            if (play.pause()) {
                pauseWhenUncovered_ = false;
                buttons_.select(kResume);
            }
        }
        return;
    }
    if (anyPressed(keys)) {
        Resume();
        return;
    }
    if (const int pressed = buttons_.fromKeys(runtime().input()); pressed != PanelButtons::kNone) {
        press(pressed);
    }
}

void PauseOverlay::Resume() {
    runtime().play().resume();
}

void PauseOverlay::ToggleSound() {
    PlayControl& play = runtime().play();
    play.setSoundOn(!play.soundOn());
    runtime().prefs().setInt("Sound", play.soundOn() ? 1 : 0);
}

void PauseOverlay::Menu() {
    leaving_ = true;
    runtime().scenes().load("Menu");
}

void PauseOverlay::ToggleFullscreen() {
    runtime().fullscreen().toggle();
}

void PauseOverlay::press(int index) {
    runtime().audio().playInterface("sounds/click");
    switch (index) {
    case kResume:
        Resume();
        break;
    case kSound:
        ToggleSound();
        break;
    case kMenu:
        Menu();
        break;
    case kFullscreen:
        ToggleFullscreen();
        break;
    default:
        break;
    }
}

Rect PauseOverlay::panel() const {
    const float s = scale_.factor();
    const Screen& screen = runtime().screen();
    const float w = width * s, h = panelHeight() * s;
    return {(static_cast<float>(screen.width()) - w) / 2,
            (static_cast<float>(screen.height()) - h) / 2, w, h};
}

Rect PauseOverlay::buttonRect(int index) const {
    const float s = scale_.factor();
    const Rect p = panel();
    const float top = p.y + (kPad + kTitleRow + kHintRow) * s;
    return {p.x + kPad * s, top + static_cast<float>(index) * (kButtonHeight + kButtonGap) * s,
            p.width - 2 * kPad * s, kButtonHeight * s};
}

void PauseOverlay::style(float s) {
    const int at = static_cast<int>(std::lround(s * 100.0f));
    if (at == styledAt_) {
        return;
    }
    styledAt_ = at;
    dim_.backgroundColor = {0.0f, 0.0f, 0.0f, 0.5f};
    back_.backgroundColor = {0.06f, 0.08f, 0.12f, 0.9f};
    title_.fontSize = static_cast<int>(std::lround(32 * s));
    title_.textColor = {1.0f, 0.95f, 0.85f, 1.0f};
    title_.alignment = TextAlignment::MiddleCenter;
    hint_.fontSize = static_cast<int>(std::lround(15 * s));
    hint_.textColor = {1.0f, 1.0f, 1.0f, 0.7f};
    hint_.alignment = TextAlignment::MiddleCenter;
    PanelButtons::styles(s, button_, buttonSelected_);
}

void PauseOverlay::onGui() {
    if (!open()) {
        return;
    }
    Gui& gui = runtime().gui();
    const float s = scale_.factor();
    style(s);
    gui.setMatrix(Matrix4x4::identity());
    const Rect p = panel();
    if (gui.eventType() == GuiEventType::Repaint) {
        const Screen& screen = runtime().screen();
        gui.label({0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())},
                  {}, &dim_);
        gui.label(p, {}, &back_);
        gui.label({p.x, p.y + kPad * s, p.width, kTitleRow * s}, "Paused", &title_);
        gui.label({p.x, p.y + (kPad + kTitleRow - 8) * s, p.width, kHintRow * s},
                  "Escape or \xE2\x9D\x9A\xE2\x9D\x9A resumes", &hint_);
    }
    const char* labels[kFullscreen + 1] = {
        "Resume", runtime().play().soundOn() ? "Sound: on" : "Sound: off", "Menu",
        runtime().fullscreen().active() ? "Leave full screen" : "Full screen"};
    for (int i = 0; i < buttons_.count(); ++i) {
        if (buttons_.draw(gui, i, buttonRect(i), labels[i], button_, buttonSelected_)) {
            buttons_.select(i);
            press(i);
        }
    }
}

} // namespace wb
