#include "app/display/SdlDisplay.h"

#include "app/display/GameWindow.h"
#include "app/display/SdlAudioOutput.h"
#include "engine/World.h"
#include "engine/render/RenderScaleGovernor.h"
#include "engine/render/Renderer.h"

#include <SDL2/SDL_hints.h>

#ifdef __EMSCRIPTEN__
#include "app/display/PageAudioOutput.h"
#endif

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace wb {

namespace {

class SdlDisplay final : public GameDisplay {
public:
    SdlDisplay(std::unique_ptr<Renderer> offscreen, std::unique_ptr<GameWindow> window,
               float renderScale)
        : offscreen_(std::move(offscreen)), window_(std::move(window)) {
        if (renderScale > 0.0f) {
            renderer().setRenderScale(renderScale);
        } else if (window_) {
            governor_.emplace();
        }
    }
    ~SdlDisplay() override {
        // The speaker first: its device callback must stop before anything else goes.
        speaker_.reset();
        window_.reset();
        offscreen_.reset();
    }

    bool loadFonts(World& world, std::string& error) override {
        return renderer().loadFonts(world, error);
    }
    void drawFrame(World& world, const RecordingGui* gui) override {
        if (governor_) {
            // A frame's time is the time since the last was drawn: with vsync (a window, a
            // browser's animation frames) that is what the player sees.
            const auto now = std::chrono::steady_clock::now();
            if (lastDrawn_) {
                const std::chrono::duration<double> took = now - *lastDrawn_;
                const float scale = governor_->onFrame(took.count());
                if (scale != renderer().renderScale()) {
                    // Told, so that a run's log shows what the player's frames cost.
                    world.services().log().info("Render scale " +
                                                std::to_string(scale).substr(0, 5));
                    renderer().setRenderScale(scale);
                }
            }
            lastDrawn_ = now;
        }
        renderer().drawFrame(world, gui);
    }
    void startCapture() override { renderer().startCapture(); }
    bool takeCapture(RgbaImage& out) override { return renderer().takeCapture(out); }
    void pumpEvents() override {
        if (window_) {
            window_->pumpEvents();
        }
    }
    void present() override {
        if (window_) {
            window_->present();
        }
    }
    AudioSink* openSpeaker(std::string& why) override {
#ifdef __EMSCRIPTEN__
        if (!pageSpeaker_ && !speaker_) {
            pageSpeaker_ = PageAudioOutput::open();
        }
        if (pageSpeaker_) {
            return pageSpeaker_.get();
        }
#endif
        if (!speaker_) {
            speaker_ = SdlAudioOutput::open(why);
        }
        return speaker_.get();
    }
    Renderer& renderer() override {
        return window_ ? window_->renderer() : *offscreen_;
    }
    GameWindow* window() override {
        return window_.get();
    }

private:
    std::unique_ptr<Renderer> offscreen_; // without a window
    std::unique_ptr<GameWindow> window_;
    std::optional<RenderScaleGovernor> governor_; // with "auto" in a window
    std::optional<std::chrono::steady_clock::time_point> lastDrawn_;
    std::unique_ptr<SdlAudioOutput> speaker_;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<PageAudioOutput> pageSpeaker_;
#endif
};

} // namespace

std::unique_ptr<GameDisplay> openSdlDisplay(const GameDisplay::Request& request, World& world,
                                            RecordingGui& gui, RecordingKeyboard& keyboard,
                                            std::string& error) {
    // SIGINT and SIGTERM are the game's (app/StopSignals): without this SDL would turn them
    // into a quit event, which only a window's event pump would ever read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (request.window) {
        std::unique_ptr<GameWindow> window = GameWindow::open(world, gui, keyboard, error);
        if (!window) {
            return nullptr;
        }
        return std::make_unique<SdlDisplay>(nullptr, std::move(window), request.renderScale);
    }
    std::unique_ptr<Renderer> renderer = Renderer::create(GlContextOptions{}, error);
    if (!renderer) {
        return nullptr;
    }
    return std::make_unique<SdlDisplay>(std::move(renderer), nullptr, request.renderScale);
}

} // namespace wb
