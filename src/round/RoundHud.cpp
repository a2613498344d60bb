#include "round/RoundHud.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

#include <cmath>
#include <cstdio>

namespace wb {

namespace {
// Reference units of the panel's rows: the clock's, then each line's.
constexpr float kClockRow = 40.0f;
constexpr float kLineRow = 26.0f;
constexpr float kPad = 8.0f;
} // namespace

void RoundHud::onStart() {
    round_ = sibling<Round>();
    scale_.find(*this);
}

Rect RoundHud::panel() const {
    const float s = scale_.factor();
    return {offset.x * s, offset.y * s, width * s, (kClockRow + 2 * kLineRow + 2 * kPad) * s};
}

void RoundHud::style(float s) {
    const int at = static_cast<int>(std::lround(s * 100.0f));
    if (at == styledAt_) {
        return;
    }
    styledAt_ = at;
    back_.backgroundColor = {0.05f, 0.07f, 0.1f, 0.55f};
    clock_.fontSize = static_cast<int>(std::lround(30 * s));
    clock_.textColor = {1.0f, 0.95f, 0.8f, 1.0f};
    clock_.alignment = TextAlignment::MiddleLeft;
    line_.fontSize = static_cast<int>(std::lround(17 * s));
    line_.textColor = {1.0f, 1.0f, 1.0f, 0.92f};
    line_.alignment = TextAlignment::MiddleLeft;
}

void RoundHud::onGui() {
    Gui& gui = runtime().gui();
    if (round_ == nullptr || gui.eventType() != GuiEventType::Repaint ||
        round_->state() == Round::State::Over) {
        return;
    }
    const float s = scale_.factor();
    style(s);
    gui.setMatrix(Matrix4x4::identity());
    const Rect p = panel();
    gui.label(p, {}, &back_);
    const float x = p.x + kPad * s, w = p.width - 2 * kPad * s;
    float y = p.y + kPad * s;

    char text[64];
    const float left = round_->secondsLeft();
    // The last ten seconds in a warmer colour.
    clock_.textColor =
        left <= 10.0f ? GuiColor{1.0f, 0.55f, 0.35f, 1.0f} : GuiColor{1.0f, 0.95f, 0.8f, 1.0f};
    gui.label({x, y, w, kClockRow * s}, clockText(text, left), &clock_);
    y += kClockRow * s;

    std::snprintf(text, sizeof text, "%s %d / %d", scoreWord.c_str(), round_->score(),
                  round_->total());
    gui.label({x, y, w, kLineRow * s}, text, &line_);
    y += kLineRow * s;

    if (round_->hasBest()) {
        char time[16];
        const std::string_view t = clockText(time, round_->bestSeconds());
        std::snprintf(text, sizeof text, "Best %d in %.*s", round_->bestScore(),
                      static_cast<int>(t.size()), t.data());
    } else {
        std::snprintf(text, sizeof text, "Best \xE2\x80\x94");
    }
    gui.label({x, y, w, kLineRow * s}, text, &line_);
}

} // namespace wb
