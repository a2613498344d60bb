#include "creature/Wolf_ctrl.h"

#include "creature/Locomotion.h"
#include "creature/MissingPart.h"

#include "platform/core/Runtime.h"
#include "platform/services/Clock.h"
#include "platform/services/InputSource.h"

namespace wb {

void Wolf_ctrl::onStart() {
    anim = sibling<AnimationStateMachine>();
    controller = sibling<CharacterMover>();
    if (anim == nullptr || controller == nullptr) {
        turnOffForMissing(*this, "Wolf_ctrl",
                          anim == nullptr ? "no AnimationStateMachine on the object"
                                          : "no CharacterMover on the object");
        return;
    }
}

void Wolf_ctrl::onFrame() {
    const InputSource& in = runtime().input();
    const float dt = runtime().clock().frameTime();

    applyStanceKeys(in, *anim, battle_state);
    const float multiplier = applyUpArrow(in, *anim, battle_state, runSpeed, 1.0f, 3.5f);

    // One-shot actions: each later test overrides the earlier ones for this frame only. All
    // are presses, so a frame in which nothing went down skips them.
    if (in.anyPressed()) {
        applyPointerActions(in, *anim);
        if (in.keyPressed(Key::Space)) {
            anim->setInteger(kMovingParameter, 7);
        }
        if (in.keyPressed(Key::KeyM)) {
            anim->setInteger(kMovingParameter, 5);
        }
        applyLetterActions(in, *anim, runtime());
    }

    // Airborne, the wolf keeps last frame's velocity (and the fall gravity added to it).
    if (controller->grounded()) {
        moveDirection = transform().forward() * in.axisOf(kVerticalAxis) * speed * multiplier;
    }
    transform().rotate({0.0f, in.axisOf(kHorizontalAxis) * turnSpeed * dt, 0.0f});
    controller->move(moveDirection * dt);
    // After the move: this frame's loss of vertical speed shows in the next airborne move.
    moveDirection.y -= gravity * dt;
}

} // namespace wb
