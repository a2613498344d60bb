#pragma once
// The real devices of a desktop or a phone: keyboard, the secondary and middle mouse buttons,
// and game controllers (any number, plugged in and out while the game runs). The window's event
// pump reports what happens between frames; the changes show at the start of the next frame.
//
// What the game reads from them:
// - keys held / pressed / released as the keyboard reports them, key repeats ignored;
// - "Horizontal" and "Vertical": -1, 0 or 1 at once from the arrow keys, A/D and a pad's
//   d-pad (see KeyEffects: W and S are plain keys); a pad's left stick past its dead zone, rescaled
//   so the edge of the dead zone reads 0 and clamped to [-1, 1]; the largest magnitude wins;
// - "Jump" while Space or a pad's south button is held;
// - a pad's buttons as keys and pointer buttons (see padBinding), and its left stick pushed
//   forward past half holds ArrowUp, as the arrow key does, so the creature walks;
// - losing the focus (or a pad) lets go of everything it held.

#include "engine/input/KeyStatesFeed.h"

#include <bitset>
#include <optional>
#include <vector>

namespace wb {

enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// What a pad button produces: a key, a pointer button, and possibly the "Jump" button.
struct PadBinding {
    std::optional<Key> key;
    int pointer = -1;
    bool jump = false;
};
PadBinding padBinding(PadButton button);

class DeviceInput final : public KeyStatesFeed {
public:
    // Stick deflections below this read as 0 (worn sticks rest a little off centre).
    static constexpr float kStickDeadZone = 0.2f;
    // A stick pushed forward further than this holds ArrowUp.
    static constexpr float kStickForward = 0.5f;

    // --- Events, in the order they happened
    void keyDown(Key key);
    void keyUp(Key key);
    // Pointer buttons 1 (secondary) and 2 (middle); the primary button acts as a finger.
    void pointerDown(int button);
    void padAdded(int pad);
    void padRemoved(int pad);
    void padButton(int pad, PadButton button, bool down);
    // The pad's left stick: x to the right, y downwards (as pads report), each in [-1, 1].
    void padStick(int pad, float x, float y);
    void focusLost();

    // The stick value the game reads for one raw deflection (dead zone, rescale, clamp).
    static float stickValue(float raw);
    int padCount() const { return static_cast<int>(pads_.size()); }

    // --- InputFeed
    float readAxis(std::string_view name) const override;

protected:
    void startFrame(std::uint64_t frame) override;

private:
    enum class Kind { KeyDown, KeyUp, Pointer, PadAdded, PadRemoved, PadButton, PadStick, Focus };
    struct Event {
        Kind kind;
        Key key = Key::Count;
        int index = 0; // pointer button or pad
        PadButton button = PadButton::Count;
        bool down = false;
        float x = 0, y = 0;
    };
    struct Pad {
        int id = 0;
        std::bitset<static_cast<std::size_t>(PadButton::Count)> held;
        float x = 0, y = 0; // as read: right and forward
        bool forward = false;
    };

    // Every event waits here for the next frame's start, which then has work to do.
    void queue(const Event& e) {
        queued_.push_back(e);
        idle_ = false;
    }
    void apply(const Event& e);
    Pad* pad(int id);
    void setPadButton(Pad& p, PadButton button, bool down);
    void releasePad(Pad& p);
    // -1, 0 or 1 from the held keys and d-pads that push `axis` (see KeyEffects).
    float digital(std::string_view axis) const;

    std::vector<Event> queued_;
    std::bitset<kKeyCount> keyboard_; // keys the keyboard itself holds
    std::vector<Pad> pads_;
};

} // namespace wb
