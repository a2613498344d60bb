#include "platform/components/AnimationStateMachine.h"

#include "platform/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

namespace wb {

AnimationStateMachine::~AnimationStateMachine() {
    // A machine in a driver's list was created on an object, whose runtime outlives it.
    if (driverSlot_ != AnimationDriver::kNoSlot) {
        runtime().animation().remove(*this);
    }
    if (params_ != inline_) {
        SmallBlockPool::deallocate(params_, capacity_ * sizeof(Parameter));
    }
}

void AnimationStateMachine::grow() {
    if (capacity_ * 2 > kMaxCapacity) {
        throw std::length_error("AnimationStateMachine: too many parameters");
    }
    const std::uint16_t more = static_cast<std::uint16_t>(capacity_ * 2);
    auto* moved = static_cast<Parameter*>(SmallBlockPool::allocate(more * sizeof(Parameter)));
    std::copy(params_, params_ + count_, moved);
    if (params_ != inline_) {
        SmallBlockPool::deallocate(params_, capacity_ * sizeof(Parameter));
    }
    params_ = moved;
    capacity_ = more;
}

void AnimationStateMachine::onCreate() {
    runtime().animation().add(*this);
}

} // namespace wb
