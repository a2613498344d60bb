#pragma once
// What a move on open ground reads of the world's grounds, as the engine's physics scene sums
// them up at each frame's start, and the move itself: the common move of a crowd (a root object
// with no boxes in the world), made inline by CharacterMover and by the physics scene alike, so
// that both answer to the bit.

#include "platform/math/Vector3.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace wb {

struct OpenGround {
    // None: a move is not open (boxes stand, or the grounds are not summed up); otherwise
    // whether more than one ground was active.
    enum class State : std::uint8_t { None, AtMostOneGround, MoreGrounds };
    State state = State::None;
    // The first active ground's height; not a number when there is none.
    float firstGround = std::numeric_limits<float>::quiet_NaN();

    // The first ground if it lies at or below `reach` (the feet plus the skin width), or minus
    // infinity: a ground that is not a number is never below.
    float supportBelow(float reach) const {
        return firstGround <= reach ? firstGround : -std::numeric_limits<float>::infinity();
    }

    // Where a move on open ground by `d` from `start` ends, onto `support`: the horizontal part
    // where it is sent, the vertical part stopped on the support; grounded when it rests there
    // and was not moving up. Separate floats: a vector assembled in memory one field at a time
    // and read back whole stalls the processor on every move.
    struct Landing {
        float x, y, z;
        bool grounded;
    };
    static Landing land(float skinWidth, Vector3 start, Vector3 d, float support) {
        float py = start.y + d.y;
        bool grounded = false;
        if (py <= support + skinWidth && d.y <= 0.0f) {
            py = std::max(py, support);
            grounded = true;
        }
        return {start.x + d.x, py, start.z + d.z, grounded};
    }
};

} // namespace wb
