#pragma once
// What a component can reach of the engine: its services, one accessor each. The engine
// implements this; game code includes the header of each service it uses.

namespace wb {

class Clock;
class InputSource;
class Log;
class RandomSource;
class PrefStore;
class WebClient;
class ResourceStore;
class Gui;
class ScreenKeyboard;
class Screen;
class SceneManager;
class AdSdk;
class Browser;
class CameraList;
class Application;
class AnimationDriver;
class Audio;
class Fullscreen;
class PlayControl;
class RunScheduler;
class ObjectHooks;
class Component;
class SceneObject;
class Transform;
struct GameSettings;
struct OpenGround;

class Runtime {
public:
    virtual ~Runtime() = default;

    // The clock and the input are the same objects for the runtime's whole life, and every
    // creature asks for both every frame: plain reads, not virtual calls.
    const Clock& clock() const { return *clock_; }
    const InputSource& input() const { return *input_; }
    // What the world's physics sums up of its grounds at each frame's start, for the movers'
    // inline moves (CharacterMover): a plain read too. Closed (no inline move) until the engine
    // names its own.
    const OpenGround& openGround() const { return *openGround_; }
    virtual Log& log() = 0;
    virtual RandomSource& random() = 0;
    virtual PrefStore& prefs() = 0;
    virtual WebClient& web() = 0;
    virtual ResourceStore& resources() = 0;
    virtual Gui& gui() = 0;
    // Whether a text field of the immediate-mode GUI had the keyboard focus in the last frame
    // (Gui::editingText); false in a world without a GUI.
    virtual bool guiEditingText() const { return false; }
    virtual ScreenKeyboard& keyboard() = 0;
    virtual const Screen& screen() const = 0;
    virtual SceneManager& scenes() = 0;
    // The world's cameras; `cameras().main()` is the main one.
    virtual CameraList& cameras() = 0;
    // What advances the animation state machines.
    virtual AnimationDriver& animation() = 0;
    virtual AdSdk& ads() = 0;
    virtual Browser& browser() = 0;
    virtual Application& app() = 0;
    virtual Audio& audio() = 0;
    // The screen given to the game alone, where the platform has that.
    virtual Fullscreen& fullscreen() = 0;
    // Pause and the sound switch.
    virtual PlayControl& play() = 0;
    virtual const GameSettings& settings() const = 0;

    // Engine side: the run scheduler and the hooks through which objects report changes.
    virtual RunScheduler& runs() = 0;
    virtual ObjectHooks& hooks() = 0;

protected:
    // The two may still be under construction: only their addresses are kept here.
    Runtime(const Clock& clock, const InputSource& input) : clock_(&clock), input_(&input) {}
    void setOpenGround(const OpenGround& open) { openGround_ = &open; }

private:
    static const OpenGround kClosedGround;
    const Clock* clock_;
    const InputSource* input_;
    const OpenGround* openGround_ = &kClosedGround;
};

// Called by SceneObject and Component when something the engine must act on changes.
class ObjectHooks {
public:
    virtual ~ObjectHooks() = default;
    virtual void componentAttached(Component& component) = 0;
    virtual void activeChanged(SceneObject& object) = 0;
    virtual void enabledChanged(Component& component) = 0;
    virtual void destroyRequested(SceneObject& object) = 0;
    virtual void childrenChanged(Transform& parent) = 0;
};

} // namespace wb
