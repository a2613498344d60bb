#include "engine/input/CombinedInput.h"

#include <algorithm>
#include <cmath>

namespace wb {

void CombinedInput::add(InputFeed& feed) {
    if (std::find(feeds_.begin(), feeds_.end(), &feed) == feeds_.end()) {
        feeds_.push_back(&feed);
    }
}

void CombinedInput::remove(InputFeed& feed) {
    feeds_.erase(std::remove(feeds_.begin(), feeds_.end(), &feed), feeds_.end());
}

void CombinedInput::beginFrame(std::uint64_t frame) {
    for (InputFeed* f : feeds_) {
        f->beginFrame(frame);
    }
}

bool CombinedInput::keyHeld(Key key) const {
    return any([key](const InputFeed& f) { return f.keyHeld(key); });
}

bool CombinedInput::keyPressed(Key key) const {
    return any([key](const InputFeed& f) { return f.keyPressed(key); });
}

bool CombinedInput::keyReleased(Key key) const {
    return any([key](const InputFeed& f) { return f.keyReleased(key); });
}

bool CombinedInput::anyPressed() const {
    return any([](const InputFeed& f) { return f.anyPressed(); });
}

bool CombinedInput::pointerPressed(int button) const {
    return any([button](const InputFeed& f) { return f.pointerPressed(button); });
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

bool CombinedInput::buttonHeld(std::string_view name) const {
    return any([name](const InputFeed& f) { return f.buttonHeld(name); });
}

} // namespace wb
