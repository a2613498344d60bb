#include "platform/components/AnimationStateMachine.h"

#include "platform/components/AnimationDriver.h"
#include "platform/core/Runtime.h"

namespace wb {

AnimationStateMachine::~AnimationStateMachine() {
    if (driver_ != nullptr) {
        driver_->remove(*this);
    }
}

void AnimationStateMachine::onCreate() {
    driver_ = &runtime().animation();
    driver_->add(*this);
}

} // namespace wb
