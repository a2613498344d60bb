#pragma once
// What a key gives besides itself, the same on every device that has the key (the keyboard, a
// pad's d-pad, an on-screen button bound to it): the arrow keys, A and D push an axis fully at
// once, Space holds the named button "Jump". W and S stay plain keys: forward and back belong to
// the arrows, which are also the creatures' walk key.

#include "platform/services/Key.h"

#include <string_view>

namespace wb {

struct KeyEffects {
    std::string_view axis;   // "" for none
    float direction = 0;     // -1 or +1 along `axis`
    std::string_view button; // "" for none
};

constexpr KeyEffects keyEffects(Key key) {
    switch (key) {
    case Key::ArrowUp:
        return {"Vertical", 1.0f, {}};
    case Key::ArrowDown:
        return {"Vertical", -1.0f, {}};
    case Key::ArrowLeft:
    case Key::KeyA:
        return {"Horizontal", -1.0f, {}};
    case Key::ArrowRight:
    case Key::KeyD:
        return {"Horizontal", 1.0f, {}};
    case Key::Space:
        return {{}, 0.0f, "Jump"};
    default:
        return {};
    }
}

// The keys whose effects include an axis, for feeds that add up what their held keys push.
inline constexpr Key kAxisKeys[] = {Key::ArrowUp,    Key::ArrowDown, Key::ArrowLeft,
                                    Key::ArrowRight, Key::KeyA,      Key::KeyD};

} // namespace wb
