#include "engine/input/CombinedInput.h"

#include <algorithm>
#include <cmath>

namespace wb {

void CombinedInput::forgetKept() const {
    held_.known.reset();
    pressed_.known.reset();
    released_.known.reset();
    pointerKnown_.reset();
    anyPressedKnown_ = false;
    std::fill(axisKnown_.begin(), axisKnown_.end(), false);
}

void CombinedInput::add(InputFeed& feed) {
    forgetKept();
    if (std::find(feeds_.begin(), feeds_.end(), &feed) == feeds_.end()) {
        feeds_.push_back(&feed);
    }
}

void CombinedInput::remove(InputFeed& feed) {
    forgetKept();
    feeds_.erase(std::remove(feeds_.begin(), feeds_.end(), &feed), feeds_.end());
}

void CombinedInput::beginFrame(std::uint64_t frame) {
    forgetKept();
    for (InputFeed* f : feeds_) {
        f->beginFrame(frame);
    }
}

bool CombinedInput::keyHeld(Key key) const {
    return kept(held_, key,
                [&] { return any([key](const InputFeed& f) { return f.keyHeld(key); }); });
}

bool CombinedInput::keyPressed(Key key) const {
    return kept(pressed_, key,
                [&] { return any([key](const InputFeed& f) { return f.keyPressed(key); }); });
}

bool CombinedInput::keyReleased(Key key) const {
    return kept(released_, key,
                [&] { return any([key](const InputFeed& f) { return f.keyReleased(key); }); });
}

bool CombinedInput::anyPressed() const {
    if (!anyPressedKnown_) {
        anyPressed_ = any([](const InputFeed& f) { return f.anyPressed(); });
        anyPressedKnown_ = true;
    }
    return anyPressed_;
}

bool CombinedInput::pointerPressed(int button) const {
    auto ask = [&] {
        return any([button](const InputFeed& f) { return f.pointerPressed(button); });
    };
    if (button < 0 || button >= 3) {
        return ask();
    }
    const auto i = static_cast<std::size_t>(button);
    if (!pointerKnown_[i]) {
        pointerValue_[i] = ask();
        pointerKnown_[i] = true;
    }
    return pointerValue_[i];
}

float CombinedInput::axis(std::string_view name) const {
    float best = 0.0f;
    if (paused_) {
        return best;
    }
    for (const InputFeed* f : feeds_) {
        const float v = f->axis(name);
        if (std::fabs(v) > std::fabs(best)) {
            best = v;
        }
    }
    return best;
}

float CombinedInput::axisOf(const InputName& name) const {
    int at = name.placeIn(sourceId_);
    if (at < 0) {
        auto it = std::find(axisNames_.begin(), axisNames_.end(), name.name());
        at = static_cast<int>(it - axisNames_.begin());
        if (it == axisNames_.end()) {
            axisNames_.emplace_back(name.name());
            axisValues_.push_back(0.0f);
            axisKnown_.push_back(false);
        }
        name.remember(sourceId_, at);
    }
    const auto i = static_cast<std::size_t>(at);
    if (!axisKnown_[i]) {
        axisValues_[i] = axis(name.name());
        axisKnown_[i] = true;
    }
    return axisValues_[i];
}

bool CombinedInput::buttonHeld(std::string_view name) const {
    return any([name](const InputFeed& f) { return f.buttonHeld(name); });
}

} // namespace wb
