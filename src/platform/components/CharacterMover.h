#pragma once
// A collision capsule that moves its object by a displacement, stopping at the ground and at
// static obstacles; the engine provides the collision world.
//
// The common move — a root object over open ground (no boxes) with at most one ground — is
// answered here, inline in the caller, from what the engine's physics scene sums up of its
// grounds at each frame's start (OpenGround, reached through the runtime): a creature's step
// and its move then share registers, and a crowd's frame makes no call per move. Every other
// move goes to the engine's mover (moveElsewhere).

#include "platform/components/OpenGround.h"
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/math/Vector3.h"
#include "platform/services/Clock.h"

namespace wb {

class CharacterMover : public Component {
protected:
    // First, so that they fill the room the component's flags leave in their word.
    bool grounded_ = false;

private:
    bool movesOnOpenGround_;

public:
    // Resting contact within this distance counts as touching the ground.
    float skinWidth = 0.01f;

    // Moves by `displacement` (world units), sliding along what it hits.
    void move(Vector3 displacement) {
        Transform& t = transform();
        const OpenGround& open = runtime().openGround();
        if (movesOnOpenGround_ && t.parent() == nullptr &&
            open.state == OpenGround::State::AtMostOneGround) [[likely]] {
            const Vector3 start = t.localPosition();
            const OpenGround::Landing to = OpenGround::land(skinWidth, start, displacement,
                                                            open.supportBelow(start.y + skinWidth));
            const Vector3 p{to.x, to.y, to.z};
            grounded_ = to.grounded;
            t.setLocalPosition(p);
            noteMove(p - start);
            return;
        }
        moveElsewhere(displacement);
    }
    // The last move touched the ground below the capsule. Controllers ask every frame: a plain
    // read of what the last move set.
    bool grounded() const { return grounded_; }
    // The last move's actual displacement divided by that frame's frame time; divided when
    // asked (most moves are never asked about), from the same operands, so the same bits.
    virtual Vector3 velocity() const {
        return movedTime_ > 0.0f ? moved_ / movedTime_ : Vector3::zero();
    }

protected:
    // `opensGround`: the class's moves on open ground are the inline ones above.
    explicit CharacterMover(bool opensGround = false) : movesOnOpenGround_(opensGround) {}
    // Every move the inline one does not make.
    virtual void moveElsewhere(Vector3 displacement) = 0;
    // What velocity() answers from: the displacement as it moved, in this frame.
    void noteMove(Vector3 moved) {
        moved_ = moved;
        movedTime_ = runtime().clock().frameTime();
    }

private:
    Vector3 moved_;
    float movedTime_ = 0.0f;
};

} // namespace wb
