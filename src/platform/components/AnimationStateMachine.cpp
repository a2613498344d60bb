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
    if (!inlineParams()) {
        SmallBlockPool::deallocate(store_.heap_, capacity_ * sizeof(Parameter));
    }
}

// A wolf holds one: it keeps to a 56-byte block (on 64-bit targets).
static_assert(sizeof(AnimationStateMachine) <= 56);

void AnimationStateMachine::grow() {
    if (capacity_ * 2 > kMaxCapacity) {
        throw std::length_error("AnimationStateMachine: too many parameters");
    }
    const std::uint16_t more = static_cast<std::uint16_t>(capacity_ * 2);
    auto* moved = static_cast<Parameter*>(SmallBlockPool::allocate(more * sizeof(Parameter)));
    std::copy(paramData(), paramData() + count_, moved);
    if (!inlineParams()) {
        SmallBlockPool::deallocate(store_.heap_, capacity_ * sizeof(Parameter));
    }
    store_.heap_ = moved;
    capacity_ = more;
}

void AnimationStateMachine::onCreate() {
    runtime().animation().add(*this);
}

} // namespace wb
