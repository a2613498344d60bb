#pragma once
// The input script: a JSON array of events, each acting at the start of its frame.
//   {"frame": 0, "hold": ["ArrowUp"]}        keys (W3C codes) or "Pointer0".."Pointer2" held
//   {"frame": 60, "release": ["ArrowUp"]}
//   {"frame": 61, "tap": ["KeyU"]}           pressed and released within that frame
//   {"frame": 0, "axis": {"Vertical": 1}}    held until changed
//   {"frame": 90, "button": {"Jump": true}}
//   {"frame": 100, "click": "GDPRPanel/No"}  a retained-UI button, by object path
//   {"frame": 120, "pointer": [540, 960]}    a tap at screen pixels from the top-left
//   {"frame": 130, "keyboard": {"text": "de", "done": true}}
//   {"frame": 131, "gui_key": "Enter"}
//   {"frame": 140, "touch": {"id": 1, "down": [150, 1770]}}   a finger at screen pixels from the
//   {"frame": 150, "touch": {"id": 1, "move": [150, 1700]}}   top-left, played exactly as a real
//   {"frame": 200, "touch": {"id": 1, "up": [150, 1700]}}     finger (on-screen controls, GUI)
//   {"frame": 140, "wait": {"active": "GDPRPanel"}, "within": 10}
// "time": S may stand for "frame": the first frame that starts at or after S seconds.
// Frames go up to kMaxScriptFrame (over a year at 60 frames a second); the file is read with the
// size and nesting bounds of engine/files/JsonFile.h.
//
// A wait holds the script until its condition holds, or until `within` seconds of game time
// (default 10) have passed, when a warning tells what did not come and the script goes on.
// Frames and times count script time, which stands still while a wait holds: an event at frame
// F runs in the F-th frame of the script not spent waiting. Without waits script time is the
// game's frame count. A wait's condition is one of, or a list of any of:
//   {"active": "GDPRPanel"}            the object at that path is active in the hierarchy
//   {"scene": "Menu"}                  the current scene
//   {"drawnText": "Germany, Europe"}   a GUI label or field of the last frame shows that text
//   {"drawnTexture": "flags/DE"}       a GUI texture of the last frame has a path ending so
//   {"pref": {"NPA": 1}}               an integer preference holds that value
//   {"adExtra": {"npa": "1"}}          an ad request carried that extra
//   {"ad": "Loaded"}                   the ad network delivered that event (Loaded, Opening, ...)
//   {"ad": "show"}                     the ad network took that call (show, load, ...)

#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchScreen.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wb {

inline constexpr std::uint64_t kMaxScriptFrame = 2147483647;

// What a wait's condition looks at (its key in the script in brackets).
enum class WaitKind {
    Active,       // ("active") an object is active in the hierarchy
    Scene,        // ("scene") the current scene
    DrawnText,    // ("drawnText") a GUI label or field of the last frame
    DrawnTexture, // ("drawnTexture") a GUI texture of the last frame
    Pref,         // ("pref") an integer preference
    AdExtra,      // ("adExtra") an extra of an ad request
    Ad,           // ("ad") an event or call of the ad network
};

// One condition of a wait: `name` is its object path, scene, text, texture path, preference,
// extra or ad event, and `text` or `number` the value asked for.
struct WaitCondition {
    WaitKind kind = WaitKind::Active;
    std::string name;
    std::string text;
    long number = 0;
    // How the script's log lines name it: active "GDPRPanel", pref NPA = 1, ...
    std::string describe() const;
    // It looks at what the GUI drew, so the GUI must keep its draws.
    bool looksAtDraws() const {
        return kind == WaitKind::DrawnText || kind == WaitKind::DrawnTexture;
    }
};

struct InputEvent {
    std::uint64_t frame = 0;
    enum class Kind {
        Hold,
        Release,
        Tap,
        Axis,
        Button,
        Click,
        Pointer,
        Keyboard,
        GuiKey,
        Touch,
        Wait
    };
    Kind kind = Kind::Hold;
    std::string name; // key, axis, button, or object path
    float value = 0;  // axis value; button held (1) or not (0); keyboard done (1); wait: seconds
    Vector2 position; // pointer, touch
    int finger = 0;   // touch
    Finger::Phase phase = Finger::Phase::Down;
    std::string text;                 // keyboard text
    std::vector<WaitCondition> anyOf; // a wait's conditions
};

// Where the script's events go besides the scripted keys and axes.
struct InputTargets {
    std::function<void(const std::string& path)> click;
    std::function<void(Vector2 topLeftPixels)> pointer;
    std::function<void(const std::string& text, bool done)> keyboard;
    std::function<void(Key key)> guiKey;
    std::function<void(const Finger& finger)> touch;
    // Whether a wait's condition holds now (between two frames).
    std::function<bool(const WaitCondition& condition)> holds;
    // Where the script tells of its waits.
    std::function<void(const std::string& line)> info;
    std::function<void(const std::string& line)> warning;
};

class InputScript {
public:
    // Reads a script; false with one message in `error` for a malformed one, naming the place
    // ("event 3: ..."), not the file.
    bool parse(const std::string& text, float frameTime, std::string& error);
    // Plays the script up to the frame about to begin: its key, pointer-button, axis and button
    // events are queued with `input` for that frame, the others go to `targets` at once. Called
    // once before every frame; `frameTime` is the coming frame's length.
    void play(ScriptedInput& input, const InputTargets& targets, float frameTime);
    // True once every event has been played and no wait holds.
    bool finished() const { return next_ >= events_.size(); }
    // Sorted by frame; a frame's events keep their order in the script.
    const std::vector<InputEvent>& events() const { return events_; }
    // The frame of the last event, 0 for an empty script.
    std::uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    // Whether a wait of the script looks at the GUI's draws.
    bool waitsOnDraws() const;

private:
    void act(const InputEvent& e, ScriptedInput& input, const InputTargets& targets) const;

    std::vector<InputEvent> events_;
    // Playing: the script frame about to begin, the next event, and the current wait's span.
    std::uint64_t scriptFrame_ = 0;
    std::size_t next_ = 0;
    double waited_ = 0;
    std::uint64_t waitFrames_ = 0;
};

} // namespace wb
