#include "round/RoundResults.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Audio.h"
#include "platform/services/InputSource.h"
#include "platform/services/Screen.h"

#include <cmath>
#include <cstdio>

namespace wb {

namespace {
constexpr float kPad = 20.0f;
constexpr float kTitleRow = 52.0f;
constexpr float kLineRow = 32.0f;
constexpr float kButtonHeight = 56.0f;
constexpr float kButtonGap = 14.0f;
constexpr int kLines = 3;

float panelHeight() {
    return 2 * kPad + kTitleRow + kLines * kLineRow + kPad + 2 * kButtonHeight + kButtonGap;
}
} // namespace

void RoundResults::onStart() {
    round_ = sibling<Round>();
    scale_.find(*this);
}

Rect RoundResults::panel() const {
    const float s = scale_.factor();
    const Screen& screen = runtime().screen();
    const float w = width * s, h = panelHeight() * s;
    return {(static_cast<float>(screen.width()) - w) / 2,
            (static_cast<float>(screen.height()) - h) / 2, w, h};
}

Rect RoundResults::buttonRect(int index) const {
    const float s = scale_.factor();
    const Rect p = panel();
    const float top = p.y + (kPad + kTitleRow + kLines * kLineRow + kPad) * s;
    return {p.x + kPad * s, top + static_cast<float>(index) * (kButtonHeight + kButtonGap) * s,
            p.width - 2 * kPad * s, kButtonHeight * s};
}

void RoundResults::press(int index) {
    if (pressed_ || round_ == nullptr) {
        return;
    }
    pressed_ = true;
    runtime().audio().playInterface("sounds/click");
    if (index == kPlayAgain) {
        round_->PlayAgain();
    } else {
        round_->Menu();
    }
}

void RoundResults::onFrame() {
    if (!shown()) {
        return;
    }
    if (const int pressed = buttons_.fromKeys(runtime().input()); pressed != PanelButtons::kNone) {
        press(pressed);
    }
}

void RoundResults::style(float s) {
    const int at = static_cast<int>(std::lround(s * 100.0f));
    if (at == styledAt_) {
        return;
    }
    styledAt_ = at;
    back_.backgroundColor = {0.06f, 0.08f, 0.12f, 0.88f};
    title_.fontSize = static_cast<int>(std::lround(30 * s));
    title_.textColor = {1.0f, 0.9f, 0.55f, 1.0f};
    title_.alignment = TextAlignment::MiddleCenter;
    line_.fontSize = static_cast<int>(std::lround(19 * s));
    line_.alignment = TextAlignment::MiddleCenter;
    PanelButtons::styles(s, button_, buttonSelected_);
}

void RoundResults::onGui() {
    if (!shown()) {
        return;
    }
    Gui& gui = runtime().gui();
    const float s = scale_.factor();
    style(s);
    gui.setMatrix(Matrix4x4::identity());
    const Rect p = panel();
    const float x = p.x + kPad * s, w = p.width - 2 * kPad * s;
    if (gui.eventType() == GuiEventType::Repaint) {
        gui.label(p, {}, &back_);
        float y = p.y + kPad * s;
        gui.label({x, y, w, kTitleRow * s},
                  round_->allDone() ? std::string_view(allDoneTitle) : "Time's up!", &title_);
        y += kTitleRow * s;
        char text[64], time[16];
        std::snprintf(text, sizeof text, "%s %d of %d", scoreWord.c_str(), round_->score(),
                      round_->total());
        gui.label({x, y, w, kLineRow * s}, text, &line_);
        y += kLineRow * s;
        std::string_view t = clockText(time, round_->secondsPlayed());
        std::snprintf(text, sizeof text, "Time %.*s", static_cast<int>(t.size()), t.data());
        gui.label({x, y, w, kLineRow * s}, text, &line_);
        y += kLineRow * s;
        t = clockText(time, round_->bestSeconds());
        std::snprintf(text, sizeof text,
                      round_->newBest() ? "New best! %d in %.*s" : "Best %d in %.*s",
                      round_->bestScore(), static_cast<int>(t.size()), t.data());
        gui.label({x, y, w, kLineRow * s}, text, &line_);
    }
    const char* labels[2] = {"Play again", "Menu"};
    for (int i = 0; i < 2; ++i) {
        if (buttons_.draw(gui, i, buttonRect(i), labels[i], button_, buttonSelected_)) {
            buttons_.select(i);
            press(i);
        }
    }
}

} // namespace wb
