#include "platform/components/AnimationStateMachine.h"

#include "platform/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

namespace wb {

AnimationStateMachine::~AnimationStateMachine() {
    // A machine in a driver's list was created on an object, whose runtime outlives it.
    if (playing_ || driverWord_ != AnimationDriver::kNoSlot) {
        runtime().animation().remove(*this);
    }
    if (!inlineParams()) {
        SmallBlockPool::deallocate(heapParams(), capacityFor(count_) * sizeof(Parameter));
    }
}

// A wolf holds one: it keeps to a 48-byte block (on 64-bit targets).
static_assert(sizeof(AnimationStateMachine) <= 48);

void AnimationStateMachine::grow() {
    const std::size_t had = capacityFor(count_);
    const std::size_t more = had * 2;
    if (more > kMaxParameters) {
        throw std::length_error("AnimationStateMachine: too many parameters");
    }
    auto* moved = static_cast<Parameter*>(SmallBlockPool::allocate(more * sizeof(Parameter)));
    std::copy(paramData(), paramData() + count_, moved);
    if (!inlineParams()) {
        SmallBlockPool::deallocate(heapParams(), had * sizeof(Parameter));
    }
    setBlock(SmallBlockPool::refOf(moved));
}

void AnimationStateMachine::onCreate() {
    runtime().animation().add(*this);
}

} // namespace wb
