#pragma once
// The input layer the game reads: every feed at once. A key is held while any feed holds it, and
// pressed or released only in the frame in which that combined state changes: a finger that
// presses and lifts a key the script holds changes nothing, and a device that lets go of a key
// the script still holds releases nothing. A tap within one frame (down and up again, by any
// feed, while no other holds the key) is pressed and released in that frame. Pointer buttons
// are pressed, and named buttons held, when any feed says so; an axis takes the value of the
// feed with the largest magnitude, so a stick at rest does not cancel an arrow key. While paused
// (an ad covers the game) the game reads nothing held, pressed or deflected; the feeds still
// take their changes, so nothing sticks when the pause ends.

#include "engine/input/InputFeed.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace wb {

class CombinedInput final : public InputSource {
public:
    CombinedInput() { keepAnswers(); }
    // Feeds are the caller's and are asked in the order added.
    void add(InputFeed& feed);
    void remove(InputFeed& feed);
    // Every feed starts its frame (an idle one only notes that it held still).
    void beginFrame(std::uint64_t frame) {
        bool still = true;
        for (InputFeed* f : feeds_) {
            f->beginFrame(frame);
            still = still && f->heldStill();
        }
        // Forgotten after the feeds moved on, so that nothing read while they did is kept.
        if (!still) {
            forgetKept();
        }
    }
    void setPaused(bool paused) {
        if (paused != paused_) {
            paused_ = paused;
            forgetKept();
        }
    }
    bool paused() const { return paused_; }

protected:
    bool readKeyHeld(Key key) const override;
    bool readKeyPressed(Key key) const override;
    bool readKeyReleased(Key key) const override;
    bool readAnyPressed() const override;
    bool readPointerPressed(int button) const override;
    float readAxis(std::string_view name) const override;
    bool readButtonHeld(std::string_view name) const override;
    float readAxisOf(const InputName& name) const override;

private:
    struct KeyChange {
        bool pressed = false;
        bool released = false;
    };
    KeyChange change(Key key) const;

    // Feeds change only in beginFrame, so within a frame an answer, once asked of every feed,
    // is kept (see InputSource): many creatures read the same keys each frame. A frame in which
    // every feed held still keeps the last frame's answers too. Pausing, and adding or removing
    // a feed, forget the kept answers.
    void forgetKept() const;

    template <class F> bool any(F&& test) const {
        if (paused_) {
            return false;
        }
        for (const InputFeed* f : feeds_) {
            if (test(*f)) {
                return true;
            }
        }
        return false;
    }

    std::vector<InputFeed*> feeds_;
    bool paused_ = false;
    mutable std::bitset<3> pointerKnown_, pointerValue_;
};

} // namespace wb
