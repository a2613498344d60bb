#pragma once
// The input layer the game reads: every feed at once. Keys, pointer buttons and named buttons
// are held, pressed or released when any feed says so; an axis takes the value of the feed
// with the largest magnitude, so a stick at rest does not cancel an arrow key. While paused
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
    // Feeds are the caller's and are asked in the order added.
    void add(InputFeed& feed);
    void remove(InputFeed& feed);
    void beginFrame(std::uint64_t frame);
    void setPaused(bool paused) {
        paused_ = paused;
        forgetKept();
    }
    bool paused() const { return paused_; }

    bool keyHeld(Key key) const override;
    bool keyPressed(Key key) const override;
    bool keyReleased(Key key) const override;
    bool anyPressed() const override;
    bool pointerPressed(int button) const override;
    float axis(std::string_view name) const override;
    bool buttonHeld(std::string_view name) const override;
    float axisOf(const InputName& name) const override;

private:
    // Feeds change only in beginFrame, so within a frame an answer, once asked of every feed,
    // is kept: many creatures read the same keys each frame. Pausing, and adding or removing a
    // feed, forget the kept answers.
    struct KeptKeys {
        std::bitset<kKeyCount> known, value;
    };
    template <class F> bool kept(KeptKeys& keys, Key key, F&& test) const {
        const auto i = static_cast<std::size_t>(key);
        if (i >= keys.known.size()) {
            return test();
        }
        if (!keys.known[i]) {
            keys.value[i] = test();
            keys.known[i] = true;
        }
        return keys.value[i];
    }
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
    mutable KeptKeys held_, pressed_, released_;
    mutable std::bitset<3> pointerKnown_, pointerValue_;
    mutable bool anyPressedKnown_ = false, anyPressed_ = false;
    // Axes read through handles: their names, and this frame's value once asked.
    mutable std::vector<std::string> axisNames_;
    mutable std::vector<float> axisValues_;
    mutable std::vector<bool> axisKnown_;
    const std::uint64_t sourceId_ = InputName::newSourceId();
};

} // namespace wb
