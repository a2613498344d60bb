#pragma once
// A collision capsule that moves its object by a displacement, stopping at the ground and at
// static obstacles; the engine provides the collision world.

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace wb {

class CharacterMover : public Component {
public:
    // Moves by `displacement` (world units), sliding along what it hits.
    virtual void move(Vector3 displacement) = 0;
    // The last move touched the ground below the capsule. Controllers ask every frame: a plain
    // read of what the last move set.
    bool grounded() const { return grounded_; }
    // The last move's actual displacement divided by that frame's frame time.
    virtual Vector3 velocity() const = 0;

protected:
    bool grounded_ = false;
};

} // namespace wb
