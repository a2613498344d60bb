// The game in a web page: the same Game as the desktop's `wildbeast --window`, run by the
// browser's animation frames. The page (index.html) hands over the options as arguments: the
// screen in device pixels and its density, the folders (assets preloaded, preferences on storage
// mirrored to IndexedDB) and what the query asked for (debugGeography=CC, scene=NAME, ads=MODE).
//
// Every frame: the screen follows the canvas (portrait as it is; a landscape canvas gets the
// portrait picture between bars, as the desktop window shows it), then one game frame with the
// wall-clock time since the last one. A preference write holds the game after its frame until
// the page's storage has it, so an answer is kept even if the page goes away right after.
//
// The settings are the page's config.json (the desktop's --config keys); the browser has no
// built-in lookup address, so a page without one says so rather than asking a made-up place.
//
// What the page does for the game (index.html's Module.page): a hidden text input takes the
// focus while the game edits a text, so a phone shows its keyboard, and its edits come back as
// the window's own typing (SDL events); a lost WebGL context stops the frames until it is back
// and the renderer has made its GPU objects again; a hidden tab runs one frame at once, so the
// game hears of it while hidden (the browser sends no frames to a hidden tab).
#include "app/Game.h"
#include "app/GameOptions.h"
#include "app/display/GameWindow.h"
#include "engine/gui/RecordingKeyboard.h"
#include "engine/input/TouchControls.h"
#include "engine/prefs/DurablePrefStore.h"
#include "engine/render/GlApi.h"
#include "platform/services/Fullscreen.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTextField.h"

#include <nlohmann/json.hpp>

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// clang-format off
// Mirrors the preferences' folder to IndexedDB, then lets the game go on.
EM_JS(void, wb_store_preferences, (), {
    FS.syncfs(false, (error) => {
        if (error) console.warn("[warning] Preferences could not be stored: " + error);
        Module._wb_preferences_stored(error ? 0 : 1);
    });
});
EM_JS(void, wb_page_ended, (const char* why), {
    if (Module.onGameEnded) Module.onGameEnded(UTF8ToString(why));
});
EM_JS(void, wb_page_text_wanted, (int on, const char* text), {
    Module.page.textWanted(on !== 0, UTF8ToString(text));
});
EM_JS(void, wb_page_start_screen, (int on), {
    Module.page.startScreen(on !== 0);
});
EM_JS(int, wb_page_fullscreen_available, (), { return document.fullscreenEnabled ? 1 : 0; });
EM_JS(int, wb_page_fullscreen_active, (), { return document.fullscreenElement ? 1 : 0; });
EM_JS(void, wb_page_fullscreen_toggle, (), { Module.page.toggleFullscreen(); });
// clang-format on

namespace wb {
namespace {

// The page's Fullscreen API, for the game's own controls (the page's start-screen toggle uses
// the same switch).
class PageFullscreen final : public Fullscreen {
public:
    bool available() const override { return wb_page_fullscreen_available() != 0; }
    bool active() const override { return wb_page_fullscreen_active() != 0; }
    void toggle() override { wb_page_fullscreen_toggle(); }
};

struct Page {
    std::unique_ptr<Game> game;
    std::unique_ptr<DurablePrefStore> prefs;
    PageFullscreen fullscreen;
    double lastFrameMs = 0;
    bool storeWanted = false;
    bool held = false;
    bool glLost = false;
    bool textWanted = false;
    int startScreen = -1; // not yet told
    std::string reply;    // what the last call from the page returns
};

Page& page() {
    static Page* p = new Page(); // lives as long as the page; never torn down
    return *p;
}

// The picture's shape for a canvas of w x h device pixels: the canvas itself while it is
// portrait, else a 9:16 portrait as tall as the canvas.
void screenFor(int w, int h, int& sw, int& sh) {
    if (w <= h) {
        sw = w;
        sh = h;
    } else {
        sh = h;
        sw = std::max(1, static_cast<int>(std::lround(h * 9.0 / 16.0)));
    }
}

void followCanvas(Game& game) {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(game.window()->sdlWindow(), &w, &h);
    if (w <= 0 || h <= 0) {
        return;
    }
    int sw = 0;
    int sh = 0;
    screenFor(w, h, sw, sh);
    const Screen& screen = game.world().services().screen();
    if (screen.width() != sw || screen.height() != sh) {
        game.world().services().screenState().set(sw, sh, screen.dpi());
    }
}

// Tells the page what it shows for the game: the text input while a text is edited, the
// fullscreen toggle on the start screen.
void tellPage(Game& game) {
    Page& p = page();
    UiTextField* field = editingField(game.world());
    const bool wanted = game.keyboard().isOpen() || field != nullptr;
    if (wanted != p.textWanted) {
        p.textWanted = wanted;
        wb_page_text_wanted(wanted ? 1 : 0, field != nullptr ? field->text.c_str() : "");
    }
    const int start = game.world().findObject("Detection") != nullptr ? 1 : 0;
    if (start != p.startScreen) {
        p.startScreen = start;
        wb_page_start_screen(start);
    }
}

void pushKey(SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void frame() {
    Page& p = page();
    if (p.held || p.glLost) {
        return;
    }
    const double now = emscripten_get_now();
    // A frame's time is the wall clock since the last, within reason: a tab in the background
    // gets no frames, and its return must not be one huge step.
    const double dt =
        p.lastFrameMs == 0 ? 1.0 / 60.0 : std::clamp((now - p.lastFrameMs) / 1000.0, 0.001, 0.1);
    p.lastFrameMs = now;
    followCanvas(*p.game);
    const bool goesOn = p.game->step(dt);
    tellPage(*p.game);
    if (p.game->framesRun() == 1) {
        // From the start of the page's navigation (the clock's zero) to the first frame drawn.
        p.game->world().services().log().info("First frame " + std::to_string(std::lround(now)) +
                                              " ms after the page began loading");
    }
    if (p.storeWanted) {
        p.storeWanted = false;
        p.held = true;
        wb_store_preferences();
    }
    if (!goesOn) {
        p.game->finish();
        emscripten_cancel_main_loop();
        wb_page_ended("The game has ended.");
    }
}

// Screen pixels to the window's (CSS) pixels, through the window's letterbox.
nlohmann::json cssRect(Game& game, const Rect& r) {
    const Letterbox& box = game.window()->letterbox();
    const float scale = box.width / static_cast<float>(game.world().services().screen().width());
    return {{"x", box.x + r.x * scale},
            {"y", box.y + r.y * scale},
            {"width", r.width * scale},
            {"height", r.height * scale}};
}

} // namespace
} // namespace wb

extern "C" {

// The page's storage has the preferences (or could not take them): the game goes on.
EMSCRIPTEN_KEEPALIVE void wb_preferences_stored(int ok) {
    wb::Page& p = wb::page();
    if (ok) {
        p.game->world().services().log().info("Preferences stored");
    }
    p.held = false;
    p.lastFrameMs = emscripten_get_now(); // the wait is not game time
}

// The page's hidden input changed: `removed` characters went off the end, then `added` came.
// Given to the game as the window's own typing (Backspace, text), in the next frame.
EMSCRIPTEN_KEEPALIVE void wb_text_edit(int removed, const char* added) {
    for (int i = 0; i < removed; ++i) {
        wb::pushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    }
    // An SDL text event holds a few bytes: longer text goes in pieces, whole characters each.
    std::string_view text(added);
    while (!text.empty()) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::size_t n = std::min(text.size(), sizeof(e.text.text) - 1);
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
            --n; // not inside a character
        }
        text.copy(e.text.text, n);
        SDL_PushEvent(&e);
        text.remove_prefix(n);
    }
}
EMSCRIPTEN_KEEPALIVE void wb_text_enter() {
    wb::pushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
}

// The tab was hidden: one frame now, so the game hears of it while it is hidden.
EMSCRIPTEN_KEEPALIVE void wb_run_frame() {
    if (wb::page().game) {
        wb::frame();
    }
}

// The WebGL context was lost: no frames, and every GPU object let go (a no-op on the GPU now).
EMSCRIPTEN_KEEPALIVE void wb_gl_lost() {
    wb::Page& p = wb::page();
    if (!p.game || p.glLost || p.game->window() == nullptr) {
        return;
    }
    p.glLost = true;
    p.game->window()->renderer().dropGpuObjects();
    p.game->world().services().log().warning("The GPU context was lost: drawing stops");
}
// ... and is back: the GPU objects are made again, and the frames go on.
EMSCRIPTEN_KEEPALIVE void wb_gl_restored() {
    wb::Page& p = wb::page();
    if (!p.game || !p.glLost) {
        return;
    }
    std::string error;
    if (!p.game->window()->renderer().remakeGpuObjects(error)) {
        p.game->world().services().log().warning("The GPU context came back, but " + error);
        wb_page_ended(("The game cannot draw again: " + error).c_str());
        return;
    }
    p.glLost = false;
    p.lastFrameMs = emscripten_get_now(); // the time without a context is not game time
    p.game->world().services().log().info("The GPU context is back: drawing again");
}

// For the page's tests: the stored preferences as JSON, read from the database itself.
EMSCRIPTEN_KEEPALIVE const char* wb_preferences_json() {
    wb::Page& p = wb::page();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (p.game) {
        for (const wb::PrefEntry& e : p.game->prefs().entries()) {
            if (e.type == wb::PrefType::Int) {
                out[e.key] = e.intValue;
            } else {
                out[e.key] = e.textValue;
            }
        }
    }
    p.reply = out.dump();
    return p.reply.c_str();
}

// For the page's tests: where a retained-UI object is, in CSS pixels of the canvas, as JSON
// {"x":..,"y":..,"width":..,"height":..}; "null" when there is no such active object.
EMSCRIPTEN_KEEPALIVE const char* wb_object_rect(const char* path) {
    wb::Page& p = wb::page();
    p.reply = "null";
    wb::SceneObject* o = p.game ? p.game->world().findObject(path) : nullptr;
    auto* rect = o != nullptr ? o->getComponent<wb::UiRect>() : nullptr;
    if (rect != nullptr && o->activeInHierarchy()) {
        const wb::Screen& screen = p.game->world().services().screen();
        const wb::Rect r = rect->screenRect(
            {static_cast<float>(screen.width()), static_cast<float>(screen.height())});
        p.reply = wb::cssRect(*p.game, r).dump();
    }
    return p.reply.c_str();
}

// For the page's tests: the on-screen stick of the level, as wb_object_rect gives a rectangle.
EMSCRIPTEN_KEEPALIVE const char* wb_stick_rect() {
    wb::Page& p = wb::page();
    p.reply = "null";
    if (p.game) {
        p.game->world().forEachObject([&](wb::SceneObject& o) {
            auto* controls = o.getComponent<wb::TouchControls>();
            if (controls != nullptr && controls->activeAndEnabled() && controls->hasStick) {
                p.reply = wb::cssRect(*p.game, controls->stickArea().rect()).dump();
                return false;
            }
            return true;
        });
    }
    return p.reply.c_str();
}

// For the page's tests: where a scene object is in the world, as JSON [x, y, z]; "null" when
// there is no such object.
EMSCRIPTEN_KEEPALIVE const char* wb_object_position(const char* path) {
    wb::Page& p = wb::page();
    p.reply = "null";
    if (wb::SceneObject* o = p.game ? p.game->world().findObject(path) : nullptr) {
        const wb::Vector3 v = o->transform().position();
        p.reply = nlohmann::json::array({v.x, v.y, v.z}).dump();
    }
    return p.reply.c_str();
}

// For the page's tests: whether an interstitial covers the game, and how many frames ran.
EMSCRIPTEN_KEEPALIVE int wb_ad_on_screen() {
    wb::Page& p = wb::page();
    return p.game && p.game->ads().coveringAd() != 0 ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double wb_frames_run() {
    wb::Page& p = wb::page();
    return p.game ? static_cast<double>(p.game->framesRun()) : 0.0;
}

// For the page's tests: the WebGL error flag (0 when none), read and cleared.
EMSCRIPTEN_KEEPALIVE int wb_gl_error() {
    return static_cast<int>(glGetError());
}
}

int main(int argc, char** argv) {
    // The page's own option: "--narrate" logs where the creatures are, as the desktop's demo does.
    std::vector<const char*> args;
    bool narrate = false;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--narrate") {
            narrate = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    wb::GameOptions options;
    // Only the page's settings (config.json) name a lookup address.
    options.settings.ipLookupUrl.clear();
    std::string error;
    if (!wb::parseGameOptions(static_cast<int>(args.size()), args.data(), options, error)) {
        std::fprintf(stderr, "wildbeast: %s\n", error.c_str());
        wb_page_ended(error.c_str());
        return 2;
    }
    options.guiDrawsReadOutside = false;
    wb::Page& p = wb::page();
    p.game = std::make_unique<wb::Game>(options, "", options.assetDir);
    wb::Game& game = *p.game;
    game.world().services().engineLog().printToStdout();
    // The browser's animation frames set the pace; nothing may wait on the page's thread.
    game.pacer().setPace(wb::FramePacer::Pace::Host);
    p.prefs =
        std::make_unique<wb::DurablePrefStore>(game.prefs(), [] { wb::page().storeWanted = true; });
    game.world().services().setPrefs(p.prefs.get());
    game.world().services().setFullscreen(&p.fullscreen);
    if (!game.start(error)) {
        std::fprintf(stderr, "wildbeast: %s\n", error.c_str());
        wb_page_ended(error.c_str());
        return 2;
    }
    game.narrate(narrate);
    game.world().services().log().info("Preferences at start: " +
                                       std::string(wb_preferences_json()));
    // 0: at the browser's display rate; true: main() does not return, the game lives on.
    emscripten_set_main_loop(wb::frame, 0, true);
    return 0;
}
