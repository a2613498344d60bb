#include "engine/input/KeyStates.h"

#include <algorithm>

namespace wb {

void KeyStates::clearEdges() {
    pressed_.reset();
    released_.reset();
    pointerPressed_.reset();
    if (buttonPressedNow_) {
        buttonPressedNow_ = false;
        for (Button& b : buttons_) {
            b.pressedNow = false;
        }
    }
    if (waiting_.empty()) {
        return;
    }
    // What waited happens now, in order; a change that meets a tap again waits once more.
    std::swap(waiting_, replaying_);
    keyWaiting_.reset();
    for (Button& b : buttons_) {
        b.waiting = false;
    }
    for (const Change& c : replaying_) {
        apply(c);
    }
    replaying_.clear();
}

void KeyStates::wait(const Change& c) {
    waiting_.push_back(c);
    if (c.kind == Change::Kind::HoldButton || c.kind == Change::Kind::ReleaseButton) {
        buttons_[c.target].waiting = true;
    } else {
        keyWaiting_[c.target] = true;
    }
}

void KeyStates::apply(const Change& c) {
    using Kind = Change::Kind;
    const bool ofButton = c.kind == Kind::HoldButton || c.kind == Kind::ReleaseButton;
    // Behind a change that waits, the key's later changes wait too, so they keep their order.
    if (ofButton ? buttons_[c.target].waiting : keyWaiting_[c.target]) {
        wait(c);
        return;
    }
    if (ofButton) {
        Button& b = buttons_[c.target];
        if (c.kind == Kind::HoldButton) {
            b.pressedNow = b.pressedNow || b.holders == 0;
            buttonPressedNow_ = buttonPressedNow_ || b.pressedNow;
            ++b.holders;
        } else if (b.holders == 1 && b.pressedNow) {
            wait(c); // a tap: held for this frame
        } else if (b.holders > 0) {
            --b.holders;
        }
        return;
    }
    std::uint8_t& n = holders_[c.target];
    switch (c.kind) {
    case Kind::Hold:
        if (n == 0) {
            pressed_[c.target] = true;
        }
        if (n < 255) {
            ++n;
        }
        break;
    case Kind::Release:
    case Kind::ReleaseAll:
        if (n == 0) {
            break;
        }
        if (pressed_[c.target] && (n == 1 || c.kind == Kind::ReleaseAll)) {
            wait(c); // a tap: held for this frame
            break;
        }
        n = c.kind == Kind::ReleaseAll ? 0 : static_cast<std::uint8_t>(n - 1);
        if (n == 0) {
            released_[c.target] = true;
        }
        break;
    default:
        break;
    }
}

void KeyStates::hold(Key key) {
    apply({Change::Kind::Hold, static_cast<std::uint32_t>(index(key))});
}

void KeyStates::release(Key key) {
    apply({Change::Kind::Release, static_cast<std::uint32_t>(index(key))});
}

void KeyStates::pressPointer(int button) {
    if (button >= 0 && button < 3) {
        pointerPressed_[static_cast<std::size_t>(button)] = true;
    }
}

std::size_t KeyStates::buttonIndex(std::string_view name) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].name == name) {
            return i;
        }
    }
    buttons_.push_back({std::string(name)});
    return buttons_.size() - 1;
}

void KeyStates::holdButton(std::string_view name) {
    apply({Change::Kind::HoldButton, static_cast<std::uint32_t>(buttonIndex(name))});
}

void KeyStates::releaseButton(std::string_view name) {
    apply({Change::Kind::ReleaseButton, static_cast<std::uint32_t>(buttonIndex(name))});
}

void KeyStates::releaseAll() {
    for (std::size_t i = 0; i < holders_.size(); ++i) {
        if (holders_[i] > 0 || keyWaiting_[i]) {
            apply({Change::Kind::ReleaseAll, static_cast<std::uint32_t>(i)});
        }
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // A tapped button's release waits with its frame; the rest let go at once.
        while (buttons_[i].holders > 0 && !buttons_[i].waiting) {
            apply({Change::Kind::ReleaseButton, static_cast<std::uint32_t>(i)});
        }
        if (buttons_[i].waiting) {
            // Whatever waits for it ends let go.
            for (int n = buttons_[i].holders; n > 0; --n) {
                wait({Change::Kind::ReleaseButton, static_cast<std::uint32_t>(i)});
            }
        }
    }
}

bool KeyStates::buttonHeld(std::string_view name) const {
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [&](const Button& b) { return b.name == name && b.holders > 0; });
}

} // namespace wb
