#include "app/Game.h"

#include "app/GameComponents.h"
#include "app/StopSignals.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/services/PlayControl.h"
#include "platform/ui/UiButton.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace wb {

SimulatedAdConfig adConfigFromText(const std::string& mode) {
    SimulatedAdConfig c;
    if (mode.rfind("fill", 0) == 0) {
        c.mode = SimulatedAdMode::Fill;
        if (mode.size() > 5) {
            c.latencySeconds = std::stod(mode.substr(5));
        }
    } else if (mode.rfind("fail:", 0) == 0) {
        c.mode = SimulatedAdMode::Fail;
        c.failMessage = mode.substr(5);
    } else {
        c.mode = SimulatedAdMode::Silent;
    }
    return c;
}

Game::Game(GameOptions options, std::string scriptText, const std::string& assetDir)
    : options_(std::move(options)), scriptText_(std::move(scriptText)),
      prefs_(std::make_unique<SqlitePrefStore>(options_.dataDir, world_.services().engineLog())),
      resources_(assetDir, world_.services().engineLog()), gui_(world_.services().screenState()),
      ads_(adConfigFromText(options_.adsMode), kAdDelivery),
      browser_(world_.services().engineLog(), {options_.browserCommand}),
      loader_(std::filesystem::path(assetDir) / "scenes", registry_, resources_) {
    registerGameComponents(registry_);
    world_.services().screenState().set(options_.screenWidth, options_.screenHeight, options_.dpi);
    world_.services().mutableSettings() = options_.settings;
    world_.services().setPrefs(prefs_.get());
    world_.services().setWeb(&web_);
    world_.services().setResources(&resources_);
    world_.services().setGui(&gui_);
    world_.services().setKeyboard(&keyboard_);
    world_.services().setAds(&ads_);
    world_.services().setBrowser(&browser_);
    world_.services().setAudio(&audio_);
    // The creatures' bites, swipes, roars, jumps and landings come from their clips.
    world_.services().animation().setEventSink(&animationEvents_);
    world_.setSceneSource(loader_.source());
    world_.addPoller([this] {
        web_.poll();
        browser_.reap();
        ads_.deliverDue(); // where the network has no thread of its own
        prefs_->poll();    // answers that wait for a preference file held by another process
    });
    // Answers from the network and the ad network (a load's outcome, the opening after a show)
    // come in wall-clock time: a fast run waits for them as a realtime run would. A silent
    // network schedules nothing, so its loads never hold a fast run up.
    pacer_.setPace(options_.realtime ? FramePacer::Pace::Realtime : FramePacer::Pace::Fast);
    pacer_.watch([this] { return web_.running() > 0; });
    pacer_.watch([this] { return ads_.awaitedEvents() > 0; });
    // Where the script's GUI and UI events go; set once, used at the start of every frame.
    targets_.click = [this](const std::string& path) {
        SceneObject* o = world_.findObject(path);
        UiButton* button = o ? o->getComponent<UiButton>() : nullptr;
        if (button == nullptr || !button->isInteractive()) {
            world_.services().log().warning("click on \"" + path +
                                            "\" ignored: no active button there");
            return;
        }
        button->click();
    };
    targets_.pointer = [this](Vector2 p) {
        // The script counts from the top-left; pointers are reported from the bottom-left.
        gui_.queuePointerTap(p.x, static_cast<float>(world_.services().screen().height()) - p.y);
    };
    // Fingers off the on-screen controls (and the mouse) point at the GUI.
    world_.services().touchScreen().setFreePointer([this](Finger::Phase phase, Vector2 p) {
        const float y = static_cast<float>(world_.services().screen().height()) - p.y;
        if (phase == Finger::Phase::Down) {
            gui_.queuePointerDown(p.x, y);
        } else if (phase == Finger::Phase::Up) {
            gui_.queuePointerUp(p.x, y);
        }
        uiPointer_.pointer(phase, p);
    });
    targets_.keyboard = [this](const std::string& text, bool done) {
        keyboard_.typeText(text);
        if (done) {
            keyboard_.finish();
        }
    };
    targets_.guiKey = [this](Key k) { gui_.queueKey(k); };
    targets_.touch = [this](const Finger& f) { world_.services().touchScreen().next(f); };
    targets_.holds = [this](const WaitCondition& c) { return waits_.holds(c); };
    targets_.info = [this](const std::string& line) { world_.services().log().info(line); };
    targets_.warning = [this](const std::string& line) { world_.services().log().warning(line); };
    world_.setSceneLoadHook([this](const std::string& name) {
        world_.services().log().info("Loading scene \"" + name + "\"");
    });
    // The frame's sound is mixed once everything that may play has run (GUI clicks included).
    // An interstitial over the game silences it, as on a phone, and so does the player's
    // sound switch.
    world_.addFrameShownHook([this] {
        audio_.setMuted(options_.mute || adOverlay_.covering() ||
                        !world_.services().play().soundOn());
        audio_.endFrame();
    });
}

Game::~Game() {
    // The objects go with the world: they must not reach the sound on the way.
    world_.services().setAudio(nullptr);
}

bool Game::start(std::string& error) {
    if (!scriptText_.empty() && !script_.parse(scriptText_, options_.frameTime, error)) {
        error = (options_.inputFile.empty() ? std::string("the built-in input script")
                                            : options_.inputFile) +
                ": " + error;
        return false;
    }
    if (!options_.traceFile.empty() &&
        !trace_.open(options_.traceFile, options_.traceGui ? &gui_ : nullptr)) {
        error = "cannot write the trace file " + options_.traceFile;
        return false;
    }
    if (options_.window) {
        display_ = openDisplay({.window = true, .renderScale = options_.renderScale}, world_, gui_,
                               keyboard_, error);
        if (!display_) {
            return false;
        }
        // On a screen a player sees, an interstitial stays until the player closes it.
        SimulatedAdConfig ads = ads_.config();
        ads.waitForPlayer = true;
        ads_.setConfig(ads);
    }
    if (!prepareScreenshots(error) || !prepareSound(error)) {
        return false;
    }
    // A picture with text needs a font: one that cannot be read ends the run before it starts.
    if (display_ && !display_->loadFonts(world_, error)) {
        return false;
    }
    if (display_) {
        world_.addFrameShownHook([this] { showFrame(); });
    }
    if (!options_.debugGeography.empty()) {
        debugGeography_ = std::make_unique<DebugGeography>(options_.debugGeography);
        if (!debugGeography_->listening()) {
            error = "--debug-geography: " + debugGeography_->problem();
            return false;
        }
        world_.services().mutableSettings().ipLookupUrl = debugGeography_->lookupUrl();
    }
    // Screenshots alone need the draws only of the frames they picture; anything else that reads
    // them reads every frame.
    guiRecordedEveryFrame_ = options_.guiDrawsReadOutside || options_.window || options_.traceGui ||
                             script_.waitsOnDraws();
    gui_.setRecording(guiRecordedEveryFrame_);
    // The player's sound switch (the pause overlay's) holds from the start screen on.
    world_.services().play().setSoundOn(!prefs_->hasKey("Sound") || prefs_->getInt("Sound") != 0);
    return world_.loadSceneNow(options_.scene, error);
}

bool Game::prepareScreenshots(std::string& error) {
    if (options_.screenshots.empty()) {
        return true;
    }
    // Every path is tried before the run, so a typo costs no run: a file that is not there
    // yet is created and removed again.
    for (const ScreenshotRequest& shot : options_.screenshots) {
        const bool existed = std::filesystem::exists(shot.path);
        std::FILE* f = std::fopen(shot.path.c_str(), "ab");
        if (f == nullptr) {
            error = "cannot write the screenshot " + shot.path + ": " + std::strerror(errno);
            return false;
        }
        std::fclose(f);
        if (!existed) {
            std::remove(shot.path.c_str());
        }
    }
    if (!display_) {
        display_ = openDisplay({.window = false, .renderScale = options_.renderScale}, world_, gui_,
                               keyboard_, error);
        if (!display_) {
            return false;
        }
    }
    screenshotTaken_.assign(options_.screenshots.size(), false);
    return true;
}

bool Game::prepareSound(std::string& error) {
    if (!options_.audioOut.empty()) {
        if (!audioFile_.open(options_.audioOut, error)) {
            return false;
        }
        audio_.addSink(audioFile_);
    }
    if (options_.window && !options_.mute) {
        std::string why;
        speaker_ = display_->openSpeaker(why);
        if (speaker_) {
            audio_.addSink(*speaker_);
        } else {
            world_.services().log().warning("no audio device (" + why +
                                            "): the game plays without sound");
        }
    }
    return true;
}

bool Game::screenshotDue(long frame) const {
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        if (options_.screenshots[i].frame == frame && !screenshotTaken_[i]) {
            return true;
        }
    }
    return false;
}

void Game::showFrame() {
    // The picture asked for last frame has been copied meanwhile: hand it to the encoder.
    collectScreenshot();
    // One drawing serves the window and every screenshot of the frame.
    const auto frame = static_cast<long>(world_.services().clock().frameCount());
    const bool shot = screenshotDue(frame);
    if (!options_.window && !shot) {
        return;
    }
    display_->drawFrame(world_, &gui_);
    if (shot) {
        display_->startCapture();
        capturedFrame_ = frame;
    }
    display_->present();
}

void Game::collectScreenshot() {
    if (capturedFrame_ < 0) {
        return;
    }
    const long frame = std::exchange(capturedFrame_, -1);
    RgbaImage picture;
    if (!display_->takeCapture(picture)) {
        return;
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        const ScreenshotRequest& shot = options_.screenshots[i];
        if (shot.frame == frame && !screenshotTaken_[i]) {
            paths.push_back(shot.path);
            screenshotTaken_[i] = true;
        }
    }
    screenshots_.write(std::move(picture), frame, std::move(paths));
}

void Game::finish() {
    collectScreenshot();
    screenshots_.finish();
    if (audioFile_.isOpen()) {
        const double seconds =
            static_cast<double>(audioFile_.framesWritten()) / SoundClip::kSampleRate;
        audio_.removeSink(audioFile_);
        if (audioFile_.close()) {
            char line[64];
            std::snprintf(line, sizeof line, "%.3f", seconds);
            world_.services().log().info(std::string("Sound of ") + line + " s written to " +
                                         options_.audioOut);
        } else {
            world_.services().log().warning("the audio file " + options_.audioOut +
                                            " is incomplete");
        }
    }
    for (std::size_t i = 0; i < screenshotTaken_.size(); ++i) {
        if (!screenshotTaken_[i]) {
            const ScreenshotRequest& shot = options_.screenshots[i];
            world_.services().log().warning("no screenshot " + shot.path + ": frame " +
                                            std::to_string(shot.frame) + " was never reached");
        }
    }
}

bool Game::step(double frameTime) {
    if (world_.services().quitRequested() || (options_.frames && framesRun_ >= *options_.frames)) {
        return false;
    }
    script_.play(world_.services().scriptedInput(), targets_, options_.frameTime);
    if (script_.finished() && scriptDoneAt_ < 0) {
        scriptDoneAt_ = framesRun_;
    }
    if (endAfterScript_ && scriptDoneAt_ >= 0 && framesRun_ >= scriptDoneAt_ + *endAfterScript_) {
        return false;
    }
    if (stopSignal() != 0) {
        heedStopSignal();
        world_.services().log().info("Stopped by signal " + std::to_string(stopSignal()));
        return false;
    }
    // A host that calls each frame (a browser) measures it itself and hands in its time.
    const bool measure = options_.measuredFrameTime && pacer_.pace() != FramePacer::Pace::Host;
    double measured = 0;
    if (measure) {
        measured = pacer_.measureFrame(options_.frameTime);
    } else {
        pacer_.beforeFrame(world_.services().frameClock().nextFrameStart());
    }
    if (display_) {
        display_->pumpEvents();
    }
    if (!guiRecordedEveryFrame_) {
        gui_.setRecording(
            screenshotDue(static_cast<long>(world_.services().frameClock().nextFrameCount())));
    }
    if (measure) {
        world_.stepMeasured(static_cast<float>(std::min<double>(measured, options_.kLongestFrame)));
    } else {
        world_.step(static_cast<float>(frameTime));
    }
    ++framesRun_;
    trace_.write(world_);
    if (narrate_) {
        narrateCreatures();
    }
    return !world_.services().quitRequested() &&
           !(options_.frames && framesRun_ >= *options_.frames);
}

void Game::narrateCreatures() {
    world_.forEachObject([this](SceneObject& o) {
        auto* anim = o.getComponent<AnimationStateMachine>();
        if (anim == nullptr || o.transform().parent() != nullptr) {
            return true;
        }
        const int moving = anim->integer("moving");
        // One-shot actions (codes 3 and up) last a single frame: tell each one; the rest once a
        // second.
        if (moving < 3 && framesRun_ % 60 != 0) {
            return true;
        }
        Vector3 p = o.transform().position();
        char line[160];
        std::snprintf(line, sizeof line,
                      "%s at (%.1f, %.1f, %.1f) heading %.0f, battle %d, moving %d",
                      o.name().c_str(), p.x, p.y, p.z, o.transform().localEulerAngles().y,
                      anim->integer("battle"), moving);
        world_.services().log().info(line);
        return true;
    });
}

void Game::run() {
    while (step()) {
    }
    finish();
}

} // namespace wb
