#pragma once
// Keys by their W3C keyboard `code` names ("Digit1", "ArrowUp", "KeyF", ...).

#include <optional>
#include <string_view>

namespace wb {

enum class Key : unsigned char {
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    KeyA,
    KeyB,
    KeyC,
    KeyD,
    KeyE,
    KeyF,
    KeyG,
    KeyH,
    KeyI,
    KeyJ,
    KeyK,
    KeyL,
    KeyM,
    KeyN,
    KeyO,
    KeyP,
    KeyQ,
    KeyR,
    KeyS,
    KeyT,
    KeyU,
    KeyV,
    KeyW,
    KeyX,
    KeyY,
    KeyZ,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Space,
    Tab,
    Enter,
    NumpadEnter,
    Escape,
    Backspace,
    Numpad1,
    Numpad2,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The W3C `code` name of a key.
std::string_view keyName(Key key);
// The key of a W3C `code` name; none for a name this engine does not know.
std::optional<Key> keyFromName(std::string_view name);

} // namespace wb
