#include "engine/input/SdlInput.h"

#include "engine/input/SdlKeys.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace wb {

namespace {

std::optional<PadButton> padButtonOf(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

// The negative side has one more step than the positive, so each is divided by its own limit:
// -32768 gives exactly -1 and 32767 exactly 1.
float stickRaw(std::int16_t v) {
    return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f;
}

} // namespace

SdlInput::SdlInput(DeviceInput& devices, TouchScreen& touch, Hooks hooks)
    : devices_(devices), touch_(touch), hooks_(std::move(hooks)) {
    // A finger is a finger: no synthetic mouse events from touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlInput::~SdlInput() {
    for (Pad& p : pads_) {
        // A pad known only by its events has nothing to close.
        if (p.controller != nullptr) {
            SDL_GameControllerClose(p.controller);
        }
    }
}

void SdlInput::setView(const Letterbox& picture, float windowWidth, float windowHeight) {
    picture_ = picture;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
}

void SdlInput::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        handle(e);
    }
}

// Finds the pad or adds it, reporting it to the devices first so that padAdded comes before the
// pad's first button or stick event. The returned reference holds only until pads_ next changes
// size.
SdlInput::Pad& SdlInput::padSeen(SDL_JoystickID id) {
    for (Pad& p : pads_) {
        if (p.id == id) {
            return p;
        }
    }
    devices_.padAdded(static_cast<int>(id));
    return pads_.emplace_back(Pad{id, nullptr, {0, 0}});
}

void SdlInput::padGone(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    // An unknown id is dropped, so padRemoved is reported only for a pad that was reported as
    // added.
    if (it == pads_.end()) {
        return;
    }
    if (it->controller != nullptr) {
        SDL_GameControllerClose(it->controller);
    }
    pads_.erase(it);
    devices_.padRemoved(static_cast<int>(id));
}

int SdlInput::fingerId(SDL_FingerID id, bool create) {
    for (auto& f : fingers_) {
        if (f.first == id) {
            return f.second;
        }
    }
    if (!create) {
        // Not -1, which is Finger::kMouse.
        return -2;
    }
    // Numbers are not reused: the first touch gets 0 and the next 1, even if the first has lifted
    // by then.
    fingers_.emplace_back(id, nextFinger_);
    return nextFinger_++;
}

void SdlInput::dropFinger(SDL_FingerID id) {
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [id](const auto& f) { return f.first == id; }),
                   fingers_.end());
}

void SdlInput::window(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        // What the devices hold lets go; the input script's keys and fingers stay.
        devices_.focusLost();
        for (const auto& f : fingers_) {
            touch_.lift(f.second);
        }
        if (mouseDown_) {
            touch_.lift(Finger::kMouse);
        }
        fingers_.clear();
        mouseDown_ = false;
        if (hooks_.focusLost) {
            hooks_.focusLost();
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (hooks_.resized) {
            hooks_.resized(e.data1, e.data2);
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if (hooks_.quit) {
            hooks_.quit();
        }
        break;
    default:
        break;
    }
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        if (hooks_.quit) {
            hooks_.quit();
        }
        break;
    case SDL_WINDOWEVENT:
        window(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (auto key = keyFromScancode(e.key.keysym.scancode)) {
            if (e.type == SDL_KEYUP) {
                devices_.keyUp(*key);
            } else {
                if (e.key.repeat == 0) {
                    devices_.keyDown(*key);
                }
                if (hooks_.keyDown) {
                    hooks_.keyDown(*key, e.key.repeat != 0);
                }
            }
        }
        break;
    case SDL_TEXTINPUT:
        if (hooks_.text) {
            hooks_.text(e.text.text);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        const Vector2 w(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT) {
            // Only the press has to land on the picture. The release is taken anywhere, so a drag
            // that ends on a bar still lifts the finger.
            if (down && !mouseDown_ && picture_.covers(w)) {
                mouseDown_ = true;
                touch_.next({Finger::kMouse, Finger::Phase::Down, picture_.toScreen(w)});
            } else if (!down && mouseDown_) {
                mouseDown_ = false;
                touch_.next({Finger::kMouse, Finger::Phase::Up, picture_.toScreen(w)});
            }
        } else if (down && e.button.button == SDL_BUTTON_RIGHT) {
            devices_.pointerDown(1);
        } else if (down && e.button.button == SDL_BUTTON_MIDDLE) {
            devices_.pointerDown(2);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        // Without a press on the picture there is no mouse finger to move.
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
            const Vector2 w(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            touch_.next({Finger::kMouse, Finger::Phase::Move, picture_.toScreen(w)});
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touch positions are fractions of the window.
        const Vector2 w(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_);
        // In a window 1280 wide, a touch at x = 0.5 has become 640 here.
        if (e.type == SDL_FINGERDOWN) {
            if (!picture_.covers(w)) {
                break; // a touch on a bar belongs to nothing
            }
            touch_.next(
                {fingerId(e.tfinger.fingerId, true), Finger::Phase::Down, picture_.toScreen(w)});
            break;
        }
        const int id = fingerId(e.tfinger.fingerId, false);
        // The touch began on a bar, or was let go when the focus went.
        if (id < 0) {
            break;
        }
        const bool up = e.type == SDL_FINGERUP;
        touch_.next({id, up ? Finger::Phase::Up : Finger::Phase::Move, picture_.toScreen(w)});
        if (up) {
            // SDL may use the same id for a later touch, which then gets a new number.
            dropFinger(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is the device index here; the pad is known by its instance from now on.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            Pad& p = padSeen(id);
            // The pad may already be listed without a controller, if one of its events came before
            // this one.
            if (p.controller == nullptr) {
                p.controller = pad;
            } else {
                SDL_GameControllerClose(pad); // opened twice: keep one reference
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Here `which` is already the instance id, unlike in the added event.
        padGone(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        padSeen(e.cbutton.which);
        if (auto b = padButtonOf(e.cbutton.button)) {
            devices_.padButton(static_cast<int>(e.cbutton.which), *b,
                               e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        Pad& p = padSeen(e.caxis.which);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
            e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // Each event carries one axis; the other keeps its last value.
            p.stick[e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1] = e.caxis.value;
            // With y last at -32768, an x event of 16384 sends about (0.5, -1).
            devices_.padStick(static_cast<int>(p.id), stickRaw(p.stick[0]), stickRaw(p.stick[1]));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace wb
