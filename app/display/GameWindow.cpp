#include "app/display/GameWindow.h"

#include "engine/World.h"
#include "engine/gui/RecordingGui.h"
#include "engine/gui/RecordingKeyboard.h"
#include "engine/text/Utf8.h"
#include "platform/ui/UiTextField.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wb {

UiTextField* editingField(World& world) {
    UiTextField* found = nullptr;
    world.forEachObject([&](SceneObject& o) {
        auto* f = o.getComponent<UiTextField>();
        if (f != nullptr && f->isEditing() && f->activeAndEnabled()) {
            found = f;
            return false;
        }
        return true;
    });
    return found;
}

void GameWindow::defaultSize(int usableWidth, int usableHeight, int screenWidth, int screenHeight,
                             int& width, int& height) {
    const double sw = std::max(1, screenWidth);
    const double sh = std::max(1, screenHeight);
    const double scale = std::min(usableWidth * 0.9 / sw, usableHeight * 0.9 / sh);
    width = std::max(1, static_cast<int>(sw * scale));
    height = std::max(1, static_cast<int>(sh * scale));
}

GameWindow::GameWindow(World& world, RecordingGui& gui, RecordingKeyboard& keyboard)
    : world_(world), gui_(gui), keyboard_(keyboard) {}

GameWindow::~GameWindow() {
    // A window destroyed from outside is destroyed once more by SDL, which the window system
    // answers with an error: the video connection stays open until that answer is in.
    const bool gone = gone_ && gone_->gone();
    if (gone) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    input_.reset(); // closes the pads before the video subsystem goes
    renderer_.reset();
    if (gone) {
        gone_->settle();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    gone_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

std::unique_ptr<GameWindow> GameWindow::open(World& world, RecordingGui& gui,
                                             RecordingKeyboard& keyboard, std::string& error) {
    auto noDisplay = [&error](const std::string& why) {
        error = "no display to open a window on (" + why +
                "); leave out --window to play headless, or add --screenshot FRAME:PATH to "
                "take pictures without a display";
    };
#ifdef __linux__
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    // Without these SDL would probe the window systems (with their own complaints on the
    // terminal) and then settle for a window nobody sees.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return nullptr;
    }
#endif
    // When nothing else uses SDL, a failed try leaves it all shut down again (its probing of
    // the desktop's services holds memory until SDL_Quit).
    const bool sdlIdle = SDL_WasInit(SDL_INIT_EVERYTHING) == 0;
    auto giveUp = [sdlIdle] {
        if (sdlIdle) {
            SDL_Quit();
        }
    };
    // The desktop's size decides the window's, so video starts before the window is made.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        noDisplay(SDL_GetError());
        giveUp();
        return nullptr;
    }
    // SDL falls back to drivers without a screen; those count only when asked for by name
    // (SDL_VIDEODRIVER=offscreen runs a window nobody sees, as the tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || std::strcmp(asked, driver) != 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        noDisplay(std::string("SDL found only its ") + driver + " driver");
        giveUp();
        return nullptr;
    }
    GlContextOptions options;
    options.window = true;
    SDL_Rect usable{0, 0, 540, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        usable = {0, 0, 600, 1067};
    }
    defaultSize(usable.w, usable.h, world.services().screen().width(),
                world.services().screen().height(), options.windowWidth, options.windowHeight);
    std::unique_ptr<GameWindow> w(new GameWindow(world, gui, keyboard));
    w->renderer_ = Renderer::create(options, error);
    SDL_QuitSubSystem(SDL_INIT_VIDEO); // the context holds its own reference
    if (!w->renderer_) {
        noDisplay(error);
        w.reset();
        giveUp();
        return nullptr;
    }
    w->gone_ = std::make_unique<WindowGoneWatch>(w->sdlWindow());
    // Pads are welcome but not needed: a system without joystick support plays without them.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    SdlInput::Hooks hooks;
    GameWindow* self = w.get();
    hooks.quit = [self] { self->world_.services().quit(); };
    hooks.resized = [self](int, int) { self->fitView(); };
    hooks.focusLost = [self] { self->world_.services().playState().reportFocusLost(); };
    hooks.text = [self](std::string_view text) {
        if (self->keyboard_.isOpen()) {
            self->keyboard_.typeText(text);
        } else if (UiTextField* field = editingField(self->world_)) {
            for (char c : text) {
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
                    field->text.push_back(c);
                }
            }
        }
    };
    hooks.keyDown = [self](Key key, bool repeat) {
        const bool enter = (key == Key::Enter || key == Key::NumpadEnter) && !repeat;
        if (self->keyboard_.isOpen()) {
            if (key == Key::Backspace) {
                self->keyboard_.backspace();
            } else if (enter) {
                self->keyboard_.finish();
            }
            return;
        }
        if (UiTextField* field = editingField(self->world_)) {
            if (key == Key::Backspace) {
                popCharacter(field->text);
                return;
            }
            if (enter) {
                field->endEditing();
                return;
            }
        }
        if (!repeat || key == Key::Backspace) {
            self->gui_.queueKey(key);
        }
    };
    w->input_ = std::make_unique<SdlInput>(world.services().deviceInput(),
                                           world.services().touchScreen(), hooks);
    // Desktop SDL starts with text input on; here it is on only while the keyboard is open.
    SDL_StopTextInput();
    w->fitView();
    return w;
}

void GameWindow::fitView() {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(sdlWindow(), &ww, &wh);
    const float fw = static_cast<float>(std::max(1, ww));
    const float fh = static_cast<float>(std::max(1, wh));
    input_->setView(Letterbox::fit(world_.services().screen().width(),
                                   world_.services().screen().height(), fw, fh),
                    fw, fh);
}

void GameWindow::pumpEvents() {
    const bool wantText = keyboard_.isOpen() || editingField(world_) != nullptr;
    if (wantText != textInput_) {
        textInput_ = wantText;
        wantText ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    // The screen may have been resized by the game since the last frame.
    fitView();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        gone_->handle(e);
        input_->handle(e);
    }
    if (gone_->gone() && !world_.services().quitRequested()) {
        world_.services().log().info("The window was destroyed: quitting");
        world_.services().quit();
    }
}

} // namespace wb
