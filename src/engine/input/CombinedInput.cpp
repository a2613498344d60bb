#include "engine/input/CombinedInput.h"

#include <algorithm>
#include <cmath>

namespace wb {

void CombinedInput::forgetKept() const {
    forgetAnswers();
    pointerKnown_.reset();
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

bool CombinedInput::readKeyHeld(Key key) const {
    return any([key](const InputFeed& f) { return f.keyHeld(key); });
}

bool CombinedInput::readKeyPressed(Key key) const {
    return any([key](const InputFeed& f) { return f.keyPressed(key); });
}

bool CombinedInput::readKeyReleased(Key key) const {
    return any([key](const InputFeed& f) { return f.keyReleased(key); });
}

bool CombinedInput::readAnyPressed() const {
    return any([](const InputFeed& f) { return f.anyPressed(); });
}

bool CombinedInput::readPointerPressed(int button) const {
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

float CombinedInput::readAxis(std::string_view name) const {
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

float CombinedInput::readAxisOf(const InputName& name) const {
    return keepAxis(name, readAxis(name.name()));
}

bool CombinedInput::readButtonHeld(std::string_view name) const {
    return any([name](const InputFeed& f) { return f.buttonHeld(name); });
}

} // namespace wb
