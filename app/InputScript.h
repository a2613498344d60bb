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
// "time": S may stand for "frame": the first frame that starts at or after S seconds.
// Frames go up to kMaxScriptFrame (over a year at 60 frames a second); the file is read with the
// size and nesting bounds of engine/files/JsonFile.h.

#include "engine/ScriptedInput.h"
#include "engine/input/TouchScreen.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wb {

inline constexpr std::uint64_t kMaxScriptFrame = 2147483647;

struct InputEvent {
    std::uint64_t frame = 0;
    enum class Kind { Hold, Release, Tap, Axis, Button, Click, Pointer, Keyboard, GuiKey, Touch };
    Kind kind = Kind::Hold;
    std::string name; // key, axis, button, or object path
    float value = 0;  // axis value; button held (1) or not (0); keyboard done (1)
    Vector2 position; // pointer, touch
    int finger = 0;   // touch
    Finger::Phase phase = Finger::Phase::Down;
    std::string text; // keyboard text
};

// Where the script's events go besides the scripted keys and axes.
struct InputTargets {
    std::function<void(const std::string& path)> click;
    std::function<void(Vector2 topLeftPixels)> pointer;
    std::function<void(const std::string& text, bool done)> keyboard;
    std::function<void(Key key)> guiKey;
};

class InputScript {
public:
    // Reads a script; false with one message in `error` for a malformed one, naming the place
    // ("event 3: ..."), not the file.
    bool parse(const std::string& text, float frameTime, std::string& error);
    // Queues every key, pointer-button, axis and button event with the scripted input.
    void schedule(ScriptedInput& input) const;
    // Queues every touch with the touch screen.
    void scheduleTouches(TouchScreen& touch) const;
    // Acts on the other events of `frame`; called at the start of that frame.
    void apply(std::uint64_t frame, const InputTargets& targets) const;
    // Sorted by frame; a frame's events keep their order in the script.
    const std::vector<InputEvent>& events() const { return events_; }
    // The frame of the last event, 0 for an empty script.
    std::uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

private:
    std::vector<InputEvent> events_;
};

} // namespace wb
