#pragma once
// What components reach through their Runtime: the services with their backends, the stand-ins
// for backends a world was not given, the input feeds, and the engine's rooms (the physics
// scene, the camera list). A World holds one and hands it out; every Runtime is one, so the
// engine's own components reach the engine side through `EngineServices::of(runtime())`.
// The input and physics rooms are held behind pointers and named here by declaration only: their
// components include this header, and it includes none of theirs, so a room depends on the
// services and never the reverse; a file that uses a room includes its header. The animation
// step is held as it is (the Runtime's animation() returns it, which needs its class), and no
// file of the animation room includes this header.

#include "engine/EngineLog.h"
#include "engine/FrameClock.h"
#include "engine/OfflineServices.h"
#include "engine/PlayState.h"
#include "engine/ScreenState.h"
#include "engine/SeededRandom.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "platform/components/CameraList.h"
#include "platform/core/RunScheduler.h"
#include "platform/core/Runtime.h"
#include "platform/services/Application.h"
#include "platform/services/Fullscreen.h"
#include "platform/services/GameSettings.h"

#include <memory>

namespace wb {

class CombinedInput;
class DeviceInput;
class GuiBackend;
class PhysicsScene;
class ScriptedInput;
class TouchScreen;

class EngineServices final : public Runtime, public Application {
public:
    // `scenes` and `hooks` are the world's: they must outlive the objects made with this runtime.
    EngineServices(SceneManager& scenes, ObjectHooks& hooks);
    ~EngineServices() override;
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    static EngineServices& of(Runtime& runtime) { return static_cast<EngineServices&>(runtime); }

    // --- Backends (not owned; unset ones use in-memory or offline stand-ins)
    void setPrefs(PrefStore* prefs) { prefs_ = prefs ? prefs : &memoryPrefs_; }
    void setWeb(WebClient* web) { web_ = web ? web : &offlineWeb_; }
    void setResources(ResourceStore* r) { resources_ = r ? r : &emptyResources_; }
    void setGui(GuiBackend* gui) { gui_ = gui; }
    void setKeyboard(ScreenKeyboard* k) { keyboard_ = k ? k : &noKeyboard_; }
    void setAds(AdSdk* ads) { ads_ = ads; }
    void setBrowser(Browser* b) { browser_ = b ? b : &standInBrowser_; }
    void setAudio(Audio* a) { audio_ = a ? a : &silentAudio_; }
    void setFullscreen(Fullscreen* f) { fullscreen_ = f ? f : &noFullscreen_; }
    // The GUI backend, or nullptr when the world has none (then no GUI events run).
    GuiBackend* guiBackend() const { return gui_; }

    // --- Input feeds
    ScriptedInput& scriptedInput() { return *scripted_; }
    // The real devices and the touch screen; with no window nothing reports to them.
    DeviceInput& deviceInput() { return *devices_; }
    TouchScreen& touchScreen() { return *touch_; }
    // What the game reads: the script, the devices and the touch screen at once.
    CombinedInput& combinedInput() { return *combined_; }

    // --- The engine's side of the services
    FrameClock& frameClock() { return clock_; }
    EngineLog& engineLog() { return log_; }
    const EngineLog& engineLog() const { return log_; }
    ScreenState& screenState() { return screen_; }
    SeededRandom& seededRandom() { return random_; }
    GameSettings& mutableSettings() { return settings_; }
    StandInBrowser& standInBrowser() { return standInBrowser_; }
    PhysicsScene& physics() { return *physics_; }
    // The pause and the sound switch, as the world and the window see them.
    PlayState& playState() { return play_; }

    // --- Runtime
    Log& log() override { return log_; }
    RandomSource& random() override { return random_; }
    PrefStore& prefs() override { return *prefs_; }
    WebClient& web() override { return *web_; }
    ResourceStore& resources() override { return *resources_; }
    Gui& gui() override;
    bool guiEditingText() const override;
    ScreenKeyboard& keyboard() override { return *keyboard_; }
    const Screen& screen() const override { return screen_; }
    SceneManager& scenes() override { return scenes_; }
    CameraList& cameras() override { return cameras_; }
    // The animation state machines and where their events go.
    AnimationSystem& animation() override { return animation_; }
    const AnimationSystem& animation() const { return animation_; }
    AdSdk& ads() override;
    Browser& browser() override { return *browser_; }
    Application& app() override { return *this; }
    Audio& audio() override { return *audio_; }
    Fullscreen& fullscreen() override { return *fullscreen_; }
    PlayControl& play() override { return play_; }
    const GameSettings& settings() const override { return settings_; }
    RunScheduler& runs() override { return runs_; }
    ObjectHooks& hooks() override { return hooks_; }

    // --- Application
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }

private:
    // The rooms, made before the Runtime part, which reads the combined input.
    struct Rooms;
    EngineServices(std::unique_ptr<Rooms> rooms, SceneManager& scenes, ObjectHooks& hooks);

    SceneManager& scenes_;
    ObjectHooks& hooks_;

    FrameClock clock_;
    EngineLog log_;
    SeededRandom random_;
    ScreenState screen_;
    GameSettings settings_;
    RunScheduler runs_;
    CameraList cameras_;
    AnimationSystem animation_;
    // The rooms go before the runs and the log, as the physics scene did.
    std::unique_ptr<Rooms> rooms_;
    // Into rooms_, so the accessors need no room's definition.
    ScriptedInput* scripted_;
    DeviceInput* devices_;
    TouchScreen* touch_;
    CombinedInput* combined_;
    PhysicsScene* physics_;
    PlayState play_{*combined_};

    MemoryPrefStore memoryPrefs_;
    OfflineWebClient offlineWeb_;
    EmptyResources emptyResources_;
    NoKeyboard noKeyboard_;
    StandInBrowser standInBrowser_;
    SilentAudio silentAudio_;
    NoFullscreen noFullscreen_;

    PrefStore* prefs_ = &memoryPrefs_;
    WebClient* web_ = &offlineWeb_;
    ResourceStore* resources_ = &emptyResources_;
    GuiBackend* gui_ = nullptr;
    ScreenKeyboard* keyboard_ = &noKeyboard_;
    AdSdk* ads_ = nullptr;
    Browser* browser_ = &standInBrowser_;
    Audio* audio_ = &silentAudio_;
    Fullscreen* fullscreen_ = &noFullscreen_;
    bool quit_ = false;
};

} // namespace wb
