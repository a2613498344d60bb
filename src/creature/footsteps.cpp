#include "creature/footsteps.h"

#include "creature/MissingPart.h"

#include "platform/core/Runtime.h"
#include "platform/services/Clock.h"

namespace wb {

void footsteps::onStart() {
    controller = sibling<CharacterMover>();
    if (controller == nullptr) {
        turnOffForMissing(*this, "footsteps", "no CharacterMover on the object");
    }
}

void footsteps::onFrame() {
    if (!a) {
        turnOffForMissing(*this, "footsteps",
                          a.assigned() ? "its sound source is gone" : "no sound source in \"a\"");
        return;
    }
    if (controller->velocity().magnitude() > 0.2f && !a->isPlaying() && footstepTime <= 0.0f) {
        a->play();
        footstepTime = 1.0f;
    }
    // The fixed step, not the frame time: the pause is the same at any frame rate. Not clamped,
    // so a creature that stood still steps at once when it moves again.
    footstepTime -= runtime().clock().fixedStep();
}

} // namespace wb
