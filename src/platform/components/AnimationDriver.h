#pragma once
// What advances the animation state machines once per frame (the engine's animation step). A
// machine joins it in its creation step and leaves when it is destroyed, so the step sees the
// machines in the order they were made.

namespace wb {

class AnimationStateMachine;

class AnimationDriver {
public:
    virtual ~AnimationDriver() = default;
    virtual void add(AnimationStateMachine& machine) = 0;
    virtual void remove(AnimationStateMachine& machine) = 0;
};

} // namespace wb
