#include "engine/input/SdlKeys.h"

namespace wb {

std::optional<Key> keyFromScancode(SDL_Scancode sc) {
    // SDL numbers the letters A..Z and the main-row digits 1..9, 0 in one run each.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::KeyA) + (sc - SDL_SCANCODE_A));
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
    }
    switch (sc) {
    case SDL_SCANCODE_0:
        return Key::Digit0;
    case SDL_SCANCODE_UP:
        return Key::ArrowUp;
    case SDL_SCANCODE_DOWN:
        return Key::ArrowDown;
    case SDL_SCANCODE_LEFT:
        return Key::ArrowLeft;
    case SDL_SCANCODE_RIGHT:
        return Key::ArrowRight;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    case SDL_SCANCODE_KP_ENTER:
        return Key::NumpadEnter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: // a phone's back key
        return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_KP_1:
        return Key::Numpad1;
    case SDL_SCANCODE_KP_2:
        return Key::Numpad2;
    default:
        return std::nullopt;
    }
}

} // namespace wb
