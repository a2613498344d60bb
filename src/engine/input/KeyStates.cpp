/*
 * Counts how many holders each key and named button has, and raises a pressed or released flag
 * only when a key's count leaves or returns to 0.
 */
#include "engine/input/KeyStates.h"

#include <algorithm>

namespace wb {

void KeyStates::hold(Key key) {
    std::uint8_t& n = holders_[index(key)];
    if (n == 0) {
        pressed_[index(key)] = true;
    }
    // The count stops at 255, since wrapping to 0 would make a held key read as not held.
    if (n < 255) {
        ++n;
    }
}

void KeyStates::release(Key key) {
    std::uint8_t& n = holders_[index(key)];
    if (n == 0) {
        return;
    }
    if (--n == 0) {
        released_[index(key)] = true;
    }
}

void KeyStates::pressPointer(int button) {
    if (button >= 0 && button < 3) {
        pointerPressed_[static_cast<std::size_t>(button)] = true;
    }
}

void KeyStates::holdButton(std::string_view name) {
    for (auto& b : buttons_) {
        if (b.first == name) {
            ++b.second;
            return;
        }
    }
    buttons_.emplace_back(std::string(name), 1);
}

void KeyStates::releaseButton(std::string_view name) {
    for (auto& b : buttons_) {
        if (b.first == name && b.second > 0) {
            --b.second;
            return;
        }
    }
}

void KeyStates::releaseAll() {
    // A holder that lets go after this finds a count of 0, so release() ignores it and the key
    // isn't released twice.
    for (std::size_t i = 0; i < holders_.size(); ++i) {
        if (holders_[i] > 0) {
            holders_[i] = 0;
            released_[i] = true;
        }
    }
    for (auto& b : buttons_) {
        b.second = 0;
    }
}

bool KeyStates::buttonHeld(std::string_view name) const {
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [&](const auto& b) { return b.first == name && b.second > 0; });
}

} // namespace wb
