#pragma once
// SDL's physical key positions (scancodes) as the W3C `code` names the game uses. Positions,
// not the characters printed on the keys: KeyW is the key left of KeyE on any layout, so W/A/S/D
// stay under the fingers on a French or German keyboard. The digits of the main row and of the
// keypad are different keys (Digit1 is not Numpad1).

#include "platform/services/Key.h"

#include <SDL2/SDL_scancode.h>

#include <optional>

namespace wb {

// None for a key the game has no name for.
std::optional<Key> keyFromScancode(SDL_Scancode scancode);

} // namespace wb
