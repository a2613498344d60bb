#pragma once
// One source of input for the layer the game reads (a script, the real devices, the on-screen
// controls). A feed takes in changes between frames and makes them visible at the start of the
// frame they belong to; its pressed / released tests then hold for exactly that frame.

#include "platform/services/InputSource.h"

#include <cstdint>

namespace wb {

class InputFeed : public InputSource {
public:
    // Clears last frame's pressed / released flags and applies the changes due in `frame`. A
    // feed with nothing to do (idle) only notes that it held still: most frames of a headless
    // run or a game at rest, every feed of which starts every frame.
    void beginFrame(std::uint64_t frame) {
        if (idle_) {
            still_ = true;
            return;
        }
        startFrame(frame);
    }
    // Whether every answer is as it was in the frame before the last beginFrame: no change taken
    // in since, no pressed / released flag cleared, nothing held whose answer moves by itself.
    // Then the combined layer keeps the answers it read in that frame. A plain read, as it is
    // asked of every feed every frame.
    bool heldStill() const { return still_; }

protected:
    // The frame's start proper: what beginFrame does when the feed is not idle.
    virtual void startFrame(std::uint64_t frame) = 0;

    // Set by startFrame; a feed that cannot tell leaves it false.
    bool still_ = false;
    // Nothing for the next frame's start to do: no pressed / released flag to clear, no change
    // waiting, nothing whose answer moves by itself. A feed sets it at the end of its frame's
    // start and clears it with every change it takes in; one that cannot tell leaves it false.
    bool idle_ = false;
};

} // namespace wb
