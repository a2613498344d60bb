#pragma once
// One run of the game: the world with its real backends, the scene files, the input script,
// the trace and the frame loop.

#include "app/AnimationEvents.h"
#include "app/Backends.h"
#include "app/DebugGeography.h"
#include "app/GameOptions.h"
#include "app/InputScript.h"
#include "app/InputScriptWaits.h"
#include "app/ScreenshotWriter.h"
#include "app/Trace.h"
#include "app/display/GameDisplay.h"
#include "engine/FramePacer.h"
#include "engine/World.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/audio/WavWriter.h"
#include "engine/audio/WorldAudio.h"
#include "engine/gui/RecordingGui.h"
#include "engine/gui/RecordingKeyboard.h"
#include "engine/input/UiPointer.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/SceneLoader.h"

#include <memory>
#include <optional>
#include <string>

namespace wb {

class Game {
public:
    // `scriptText` is the input script's JSON ("" for none).
    Game(GameOptions options, std::string scriptText, std::string assetDir = WB_ASSET_DIR);
    ~Game();

    // Checks the script and loads the first scene; false with one message when either fails.
    bool start(std::string& error);
    // Runs one frame, after waiting as the pace asks (see FramePacer); false once the game is
    // over (frames done or quit).
    bool step() { return step(options_.frameTime); }
    // The same with the frame time given by the host (a browser's animation frame).
    bool step(double frameTime);
    // Runs until the game is over, then finish().
    void run();
    // Warns about each screenshot whose frame was never reached; completes the WAV file.
    void finish();

    World& world() { return world_; }
    SimulatedAdNetwork& ads() { return ads_; }
    AdOverlay& adOverlay() { return adOverlay_; }
    SqlitePrefStore& prefs() { return *prefs_; }
    RecordingGui& gui() { return gui_; }
    RecordingKeyboard& keyboard() { return keyboard_; }
    DirectoryResources& resources() { return resources_; }
    // The display, opened by start() when a picture or a window is asked for; none otherwise.
    GameDisplay* display() { return display_.get(); }
    // The display's renderer (the window's, in a window); none without a display.
    Renderer* renderer() { return display_ ? &display_->renderer() : nullptr; }
    // The window of a --window run; none otherwise.
    GameWindow* window() { return display_ ? display_->window() : nullptr; }
    WorldAudio& audio() { return audio_; }
    // The audio device of a --window run when one could be opened; none otherwise.
    AudioSink* speaker() { return speaker_; }
    long framesRun() const { return framesRun_; }
    FramePacer& pacer() { return pacer_; }
    void setFrameLimit(long frames) { options_.frames = frames; }
    // Ends the game `frames` frames after the input script has played its last event.
    void endAfterScript(long frames) { endAfterScript_ = frames; }
    // Logs where each animated creature is and what it does: once per second of game time, and
    // in every frame that shows a one-shot action.
    void narrate(bool on) { narrate_ = on; }
    const InputScript& script() const { return script_; }

private:
    void narrateCreatures();
    bool prepareScreenshots(std::string& error);
    bool prepareSound(std::string& error);
    // Hands the picture whose capture was started last frame to the writer.
    void collectScreenshot();
    void showFrame();
    // True when a screenshot not yet taken pictures frame `frame`.
    bool screenshotDue(long frame) const;

    GameOptions options_;
    std::string scriptText_;
    World world_;
    std::unique_ptr<SqlitePrefStore> prefs_;
    WebBackend web_;
    DirectoryResources resources_;
    RecordingGui gui_;
    RecordingKeyboard keyboard_;
    SimulatedAdNetwork ads_;
    BrowserBackend browser_;
    ComponentRegistry registry_;
    SceneLoader loader_;
    UiPointer uiPointer_{world_};
    AdOverlay adOverlay_{world_, ads_};
    WorldAudio audio_{world_, resources_};
    AnimationEvents animationEvents_;
    WavWriter audioFile_;
    InputScript script_;
    InputScriptWaits waits_{world_, gui_, *prefs_, ads_};
    InputTargets targets_;
    Trace trace_;
    std::unique_ptr<DebugGeography> debugGeography_;
    ScreenshotWriter screenshots_{world_.services().log()};
    std::unique_ptr<GameDisplay> display_;
    AudioSink* speaker_ = nullptr; // the display's
    std::vector<bool> screenshotTaken_;
    // Off when only screenshots read the GUI's draws: then they are recorded on their frames.
    bool guiRecordedEveryFrame_ = true;
    // The frame whose picture is being read back, or -1.
    long capturedFrame_ = -1;
    FramePacer pacer_;
    long framesRun_ = 0;
    long scriptDoneAt_ = -1;
    std::optional<long> endAfterScript_;
    bool narrate_ = false;
};

// Turns an --ads text ("fill:0.5", "fail:No fill", "silent") into a network configuration.
SimulatedAdConfig adConfigFromText(const std::string& mode);

} // namespace wb
