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

    const float left = round_->secondsLeft();
    writeTexts(left);
    // The last ten seconds in a warmer colour.
    clock_.textColor =
        left <= 10.0f ? GuiColor{1.0f, 0.55f, 0.35f, 1.0f} : GuiColor{1.0f, 0.95f, 0.8f, 1.0f};
    gui.label({x, y, w, kClockRow * s}, clockText_, &clock_);
    y += kClockRow * s;
    gui.label({x, y, w, kLineRow * s}, scoreText_, &line_);
    y += kLineRow * s;
    gui.label({x, y, w, kLineRow * s}, bestText_, &line_);
}

void RoundHud::writeTexts(float left) {
    // Written again only when what they show changes: once a second, and at a catch.
    const Shown now{static_cast<int>(std::ceil(left - 1e-4f)), round_->score(), round_->total(),
                    round_->hasBest() ? round_->bestScore() : -1,
                    static_cast<int>(std::lround(round_->bestSeconds() * 1000.0f))};
    if (now == shown_) {
        return;
    }
    shown_ = now;
    clockText(clockText_, left);
    std::snprintf(scoreText_, sizeof scoreText_, "%s %d / %d", scoreWord.c_str(), now.score,
                  now.total);
    if (round_->hasBest()) {
        char time[16];
        const std::string_view t = clockText(time, round_->bestSeconds());
        std::snprintf(bestText_, sizeof bestText_, "Best %d in %.*s", now.best,
                      static_cast<int>(t.size()), t.data());
    } else {
        std::snprintf(bestText_, sizeof bestText_, "Best \xE2\x80\x94");
    }
}

} // namespace wb
