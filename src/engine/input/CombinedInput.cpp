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

bool CombinedInput::readKeyHeld(Key key) const {
    return any([key](const InputFeed& f) { return f.keyHeld(key); });
}

CombinedInput::KeyChange CombinedInput::change(Key key) const {
    KeyChange c;
    if (paused_) {
        return c;
    }
    bool heldBefore = false;
    bool heldNow = false;
    bool heldThroughout = false;
    bool pressed = false;
    bool released = false;
    bool pressedAgain = false;
    for (const InputFeed* f : feeds_) {
        const bool h = f->keyHeld(key);
        const bool p = f->keyPressed(key);
        const bool r = f->keyReleased(key);
        // What the feed held at the end of the last frame: a press alone means it did not, a
        // release alone that it did; with both (or neither) it is as now, since a tap ends up
        // and a let-go-and-press-again ends down.
        const bool before = p && !r ? false : (r && !p ? true : h);
        heldBefore = heldBefore || before;
        heldNow = heldNow || h;
        heldThroughout = heldThroughout || (before && h && !p && !r);
        pressed = pressed || p;
        released = released || r;
        pressedAgain = pressedAgain || (p && r && h);
    }
    if (!heldBefore) {
        // Down now, or down and up again within the frame (a tap).
        c.pressed = heldNow || pressed;
        c.released = !heldNow && released;
    } else if (!heldNow) {
        c.released = true;
    } else if (!heldThroughout && pressedAgain) {
        // Let go and pressed again within the frame, with no other feed holding it meanwhile.
        c.pressed = c.released = true;
    }
    return c;
}

bool CombinedInput::readKeyPressed(Key key) const {
    return change(key).pressed;
}

bool CombinedInput::readKeyReleased(Key key) const {
    return change(key).released;
}

bool CombinedInput::readAnyPressed() const {
    if (!any([](const InputFeed& f) { return f.anyPressed(); })) {
        return false;
    }
    for (int b = 0; b < 3; ++b) {
        if (pointerPressed(b)) {
            return true;
        }
    }
    // A feed's press may be no press of the whole (another feed held the key already).
    for (int k = 0; k < kKeyCount; ++k) {
        if (keyPressed(static_cast<Key>(k))) {
            return true;
        }
    }
    return false;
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
