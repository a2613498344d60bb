#include "platform/components/AnimationStateMachine.h"

#include "platform/core/Runtime.h"

namespace wb {

AnimationStateMachine::~AnimationStateMachine() {
    // A machine in a driver's list was created on an object, whose runtime outlives it.
    if (driverSlot_ != AnimationDriver::kNoSlot) {
        runtime().animation().remove(*this);
    }
}

void AnimationStateMachine::onCreate() {
    runtime().animation().add(*this);
}

} // namespace wb
