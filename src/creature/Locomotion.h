#pragma once
// The first steps that the wolf and the ape beast share: the stance keys, then the up-arrow
// result that picks idle, walk or battle run and its speed multiplier.

#include "platform/components/AnimationStateMachine.h"
#include "platform/services/InputSource.h"

namespace wb {

// Digit 2 enters the battle stance, digit 1 the calm one; tested in that order, so the calm
// stance wins when both are held. "battle" is written only in a frame with a digit held.
inline void applyStanceKeys(const InputSource& in, AnimationStateMachine& anim, bool& battle) {
    if (in.keyHeld(Key::Digit2)) {
        anim.setInteger("battle", 1);
        battle = true;
    }
    if (in.keyHeld(Key::Digit1)) {
        anim.setInteger("battle", 0);
        battle = false;
    }
}

// "moving" 2 (battle run) or 1 (walk) while the up arrow is held, with the matching multiplier;
// 0 otherwise, leaving `runSpeed` as it was.
inline void applyUpArrow(const InputSource& in, AnimationStateMachine& anim, bool battle,
                         float& runSpeed, float walkMultiplier, float battleMultiplier) {
    if (!in.keyHeld(Key::ArrowUp)) {
        anim.setInteger("moving", 0);
    } else if (battle) {
        anim.setInteger("moving", 2);
        runSpeed = battleMultiplier;
    } else {
        anim.setInteger("moving", 1);
        runSpeed = walkMultiplier;
    }
}

} // namespace wb
