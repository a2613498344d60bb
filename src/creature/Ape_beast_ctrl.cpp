#include "creature/Ape_beast_ctrl.h"

#include "creature/Locomotion.h"
#include "creature/MissingPart.h"

#include "platform/core/Runtime.h"
#include "platform/services/Clock.h"
#include "platform/services/InputSource.h"

namespace wb {

void Ape_beast_ctrl::onStart() {
    anim = sibling<AnimationStateMachine>();
    controller = sibling<CharacterMover>();
    if (anim == nullptr || controller == nullptr) {
        turnOffForMissing(*this, "Ape_beast_ctrl",
                          anim == nullptr ? "no AnimationStateMachine on the object"
                                          : "no CharacterMover on the object");
        return;
    }
    w_sp = 1.0f;
    r_sp = runSpeed;
}

void Ape_beast_ctrl::onFrame() {
    const InputSource& in = runtime().input();
    const float dt = runtime().clock().frameTime();

    applyStanceKeys(in, *anim, battle_state);
    const float multiplier = applyUpArrow(in, *anim, battle_state, runSpeed, w_sp, r_sp);

    // One-shot actions: each later test overrides the earlier ones for this frame only. The
    // presses are skipped in a frame in which nothing went down; the releases are not.
    const bool anyPressed = in.anyPressed();
    if (anyPressed) {
        applyPointerActions(in, *anim);
    }
    if (in.keyReleased(Key::Space)) {
        anim->setInteger(kMovingParameter, 20);
    }
    if (anyPressed && in.keyPressed(Key::KeyP)) {
        anim->setInteger(kMovingParameter, 8);
    }
    if (in.keyReleased(Key::KeyP)) {
        anim->setInteger(kMovingParameter, 9);
    }
    if (anyPressed) {
        applyLetterActions(in, *anim, runtime());
        if (in.keyPressed(Key::KeyC)) {
            anim->setInteger(kMovingParameter, 16);
        }
    }

    // In the air the ape neither reads the axes nor turns; it keeps its velocity.
    if (controller->grounded()) {
        moveDirection = transform().forward() * in.axisOf(kVerticalAxis) * speed * multiplier;
        transform().rotate({0.0f, in.axisOf(kHorizontalAxis) * turnSpeed * dt, 0.0f});
        if (in.buttonHeld("Jump")) {
            anim->setInteger(kMovingParameter, 7);
        }
    }
    // Before the move: every grounded move also presses down by gravity * dt^2.
    moveDirection.y -= gravity * dt;
    controller->move(moveDirection * dt);
}

} // namespace wb
