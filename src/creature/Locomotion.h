#pragma once
// The steps that the wolf and the ape beast share: the stance keys, the up-arrow result that
// picks idle, walk or battle run and its speed multiplier, and the one-shot actions both know.

#include "platform/components/AnimationStateMachine.h"
#include "platform/core/Runtime.h"
#include "platform/services/InputSource.h"
#include "platform/services/RandomSource.h"

namespace wb {

// The axes both controllers read and the parameters they write every frame.
inline const InputName kVerticalAxis{"Vertical"};
inline const InputName kHorizontalAxis{"Horizontal"};
inline const AnimationParameter kBattleParameter{"battle"};
inline const AnimationParameter kMovingParameter{"moving"};

// Digit 2 enters the battle stance, digit 1 the calm one; tested in that order, so the calm
// stance wins when both are held. "battle" is written only in a frame with a digit held.
inline void applyStanceKeys(const InputSource& in, AnimationStateMachine& anim, bool& battle) {
    if (in.keyHeld(Key::Digit2)) {
        anim.setInteger(kBattleParameter, 1);
        battle = true;
    }
    if (in.keyHeld(Key::Digit1)) {
        anim.setInteger(kBattleParameter, 0);
        battle = false;
    }
}

// "moving" 2 (battle run) or 1 (walk) while the up arrow is held, with the matching multiplier;
// 0 otherwise, leaving `runSpeed` as it was. Returns the multiplier as it is now, for the move:
// read back from the field just written, the float would wait on that write in every frame.
inline float applyUpArrow(const InputSource& in, AnimationStateMachine& anim, bool battle,
                          float& runSpeed, float walkMultiplier, float battleMultiplier) {
    if (!in.keyHeld(Key::ArrowUp)) {
        anim.setInteger(kMovingParameter, 0);
    } else if (battle) {
        anim.setInteger(kMovingParameter, 2);
        runSpeed = battleMultiplier;
    } else {
        anim.setInteger(kMovingParameter, 1);
        runSpeed = walkMultiplier;
    }
    return runSpeed;
}

// Pointer buttons 0, 1 and 2: "moving" 3, 4 and 6, later ones overriding earlier ones.
inline void applyPointerActions(const InputSource& in, AnimationStateMachine& anim) {
    if (in.pointerPressed(0)) {
        anim.setInteger(kMovingParameter, 3);
    }
    if (in.pointerPressed(1)) {
        anim.setInteger(kMovingParameter, 4);
    }
    if (in.pointerPressed(2)) {
        anim.setInteger(kMovingParameter, 6);
    }
}

// O, then I, then U (a fair pick of 10 or 11): "moving" 12, 13, 10/11.
inline void applyLetterActions(const InputSource& in, AnimationStateMachine& anim,
                               Runtime& runtime) {
    if (in.keyPressed(Key::KeyO)) {
        anim.setInteger(kMovingParameter, 12);
    }
    if (in.keyPressed(Key::KeyI)) {
        anim.setInteger(kMovingParameter, 13);
    }
    if (in.keyPressed(Key::KeyU)) {
        anim.setInteger(kMovingParameter, runtime.random().range(0, 2) == 0 ? 10 : 11);
    }
}

} // namespace wb
