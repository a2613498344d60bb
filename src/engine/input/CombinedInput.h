#pragma once
// The input layer the game reads: every feed at once. Keys, pointer buttons and named buttons
// are held, pressed or released when any feed says so; an axis takes the value of the feed
// with the largest magnitude, so a stick at rest does not cancel an arrow key. While paused
// (an ad covers the game) the game reads nothing held, pressed or deflected; the feeds still
// take their changes, so nothing sticks when the pause ends.

#include "engine/input/InputFeed.h"

#include <cstdint>
#include <vector>

namespace wb {

class CombinedInput final : public InputSource {
public:
    // Feeds are the caller's and are asked in the order added.
    void add(InputFeed& feed);
    void remove(InputFeed& feed);
    void beginFrame(std::uint64_t frame);
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    bool keyHeld(Key key) const override;
    bool keyPressed(Key key) const override;
    bool keyReleased(Key key) const override;
    bool anyPressed() const override;
    bool pointerPressed(int button) const override;
    float axis(std::string_view name) const override;
    bool buttonHeld(std::string_view name) const override;

private:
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
};

} // namespace wb
