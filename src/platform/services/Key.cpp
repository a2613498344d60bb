/*
 * Converts keys to their names and back through one table indexed by the enum's value.
 */
#include "platform/services/Key.h"

#include <array>

namespace wb {

namespace {
// Must follow the enum's order: KeyA is 10, so "KeyA" sits at index 10. A missing entry still
// compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Digit0", "Digit1", "Digit2", "Digit3",      "Digit4",  "Digit5",    "Digit6",    "Digit7",
    "Digit8", "Digit9", "KeyA",   "KeyB",        "KeyC",    "KeyD",      "KeyE",      "KeyF",
    "KeyG",   "KeyH",   "KeyI",   "KeyJ",        "KeyK",    "KeyL",      "KeyM",      "KeyN",
    "KeyO",   "KeyP",   "KeyQ",   "KeyR",        "KeyS",    "KeyT",      "KeyU",      "KeyV",
    "KeyW",   "KeyX",   "KeyY",   "KeyZ",        "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
    "Space",  "Tab",    "Enter",  "NumpadEnter", "Escape",  "Backspace", "Numpad1",   "Numpad2"};
} // namespace

std::string_view keyName(Key key) {
    // Unchecked index: Key::Count is one past the end.
    return kNames[static_cast<int>(key)];
}

std::optional<Key> keyFromName(std::string_view name) {
    // Case-sensitive whole-name match.
    for (int i = 0; i < kKeyCount; ++i) {
        if (kNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

} // namespace wb
