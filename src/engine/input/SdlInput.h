#pragma once
// Turns SDL's events into the engine's input: keys and pad buttons for DeviceInput, fingers and
// the mouse's primary button for the TouchScreen (in the game's screen pixels, through the
// window's letterbox), and what the window itself needs to hear (typed text, keys for text
// editing, resizes, the close button, the focus).
//
// Touches are taken as fingers and never as a synthetic mouse, so a finger is not counted twice.
// Game controllers open when they are plugged in (or when their first event arrives, for pads
// that were there before) and close when they are pulled out.

#include "engine/input/DeviceInput.h"
#include "engine/input/TouchScreen.h"
#include "engine/window/Letterbox.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace wb {

class SdlInput {
public:
    struct Hooks {
        std::function<void()> quit;
        // Every key going down, repeats included (text editing: Backspace, Enter).
        std::function<void(Key key, bool repeat)> keyDown;
        std::function<void(std::string_view utf8)> text;
        // The window's size in window coordinates changed.
        std::function<void(int width, int height)> resized;
        // The window lost the focus, or was hidden or minimised (a browser tab hidden or
        // blurred too): the player looked away.
        std::function<void()> focusLost;
    };

    SdlInput(DeviceInput& devices, TouchScreen& touch, Hooks hooks);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Where the game's picture is in the window, and the window's size, both in window
    // coordinates (the units of mouse events).
    void setView(const Letterbox& picture, float windowWidth, float windowHeight);
    const Letterbox& view() const { return picture_; }

    void handle(const SDL_Event& event);
    // Handles every event SDL has queued.
    void pump();

    int openPads() const { return static_cast<int>(pads_.size()); }

private:
    void padGone(SDL_JoystickID id);
    int fingerId(SDL_FingerID id, bool create);
    void dropFinger(SDL_FingerID id);
    void window(const SDL_WindowEvent& e);

    DeviceInput& devices_;
    TouchScreen& touch_;
    Hooks hooks_;
    Letterbox picture_;
    float windowWidth_ = 1, windowHeight_ = 1;
    bool mouseDown_ = false;
    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller; // nullptr for a pad known only by its events
        std::int16_t stick[2];          // last left-stick x and y
    };
    Pad& padSeen(SDL_JoystickID id);

    std::vector<Pad> pads_;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
    int nextFinger_ = 0;
};

} // namespace wb
