#pragma once
// The game in a desktop window: every frame drawn and shown (vsync where the driver has it),
// the real keyboard, mouse, touch screen and game controllers as input, and the picture of
// the game's screen (its --screen pixels) letterboxed into the window, with pointer positions
// mapped back to those pixels so hit tests stay exact at any window size.
//
// While the game's on-screen keyboard is open, or a retained-UI text field is being edited, the
// window takes typed text (SDL text input): text goes to that keyboard (or field), Backspace
// deletes, Enter finishes. Closing the window quits the game as the application's quit does,
// and so does a window destroyed from outside.

#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/window/WindowGoneWatch.h"

#include <memory>
#include <string>

namespace wb {

class RecordingGui;
class RecordingKeyboard;
class UiTextField;
class World;

// The retained UI's text field being edited, if any: where the platform's typing goes (the
// window's and the browser page's alike).
UiTextField* editingField(World& world);

class GameWindow {
public:
    // Opens the window; none with `error` set when there is no display to open it on.
    static std::unique_ptr<GameWindow> open(World& world, RecordingGui& gui,
                                            RecordingKeyboard& keyboard, std::string& error);
    ~GameWindow();

    // The game screen's shape (the phone's 9:16 unless --screen says otherwise), as large as
    // fits nine tenths of the desktop's usable area.
    static void defaultSize(int usableWidth, int usableHeight, int screenWidth, int screenHeight,
                            int& width, int& height);

    // Before a frame: everything that happened since the last one.
    void pumpEvents();
    // After a frame has been drawn: shows it (unless the window has been destroyed).
    void present() {
        if (!gone_->gone()) {
            renderer_->present();
        }
    }
    // The window was destroyed from outside (see WindowGoneWatch); the game quits.
    bool gone() const { return gone_->gone(); }

    Renderer& renderer() { return *renderer_; }
    SDL_Window* sdlWindow() const { return renderer_->context().window(); }
    const Letterbox& letterbox() const { return input_->view(); }
    SdlInput& input() { return *input_; }

private:
    GameWindow(World& world, RecordingGui& gui, RecordingKeyboard& keyboard);
    void fitView();

    World& world_;
    RecordingGui& gui_;
    RecordingKeyboard& keyboard_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<WindowGoneWatch> gone_;
    bool textInput_ = false;
};

} // namespace wb
