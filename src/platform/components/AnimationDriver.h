#pragma once
// What advances the animation state machines once per frame (the engine's animation step). A
// machine joins it in its creation step and leaves when it is destroyed, so the step sees the
// machines in the order they were made.

#include <cstdint>

namespace wb {

class AnimationStateMachine;
struct AnimationPlayhead;

class AnimationDriver {
public:
    virtual ~AnimationDriver() = default;
    virtual void add(AnimationStateMachine& machine) = 0;
    virtual void remove(AnimationStateMachine& machine) = 0;

    // A machine's slot while it is in no driver's list (before it joins, after it leaves).
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;

protected:
    // Where a driver keeps a machine, kept in the machine: while it does not play, its place in
    // the driver's list (kNoSlot: none), so that leaving costs no search and no map; while it
    // plays, the driver's record of it, a block of the pool that begins with the machine's
    // playhead (the driver keeps the machine's place there). Setting either ends the other.
    static std::uint32_t placeOf(const AnimationStateMachine& machine);
    static void setPlace(AnimationStateMachine& machine, std::uint32_t slot);
    static AnimationPlayhead* playheadOf(const AnimationStateMachine& machine);
    static void setPlayhead(AnimationStateMachine& machine, AnimationPlayhead* playhead);
};

} // namespace wb
