#pragma once
// One source of input for the layer the game reads (a script, the real devices, the on-screen
// controls). A feed takes in changes between frames and makes them visible at the start of the
// frame they belong to; its pressed / released tests then hold for exactly that frame.

#include "platform/services/InputSource.h"

#include <cstdint>

namespace wb {

class InputFeed : public InputSource {
public:
    // Clears last frame's pressed / released flags and applies the changes due in `frame`.
    virtual void beginFrame(std::uint64_t frame) = 0;
    // Whether every answer is as it was in the frame before the last beginFrame: no change taken
    // in since, no pressed / released flag cleared, nothing held whose answer moves by itself.
    // Then the combined layer keeps the answers it read in that frame. A plain read, as it is
    // asked of every feed every frame.
    bool heldStill() const { return still_; }

protected:
    // Set by beginFrame; a feed that cannot tell leaves it false.
    bool still_ = false;
};

} // namespace wb
