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
    // Where a driver keeps a machine in its own list, so that leaving it costs no search and no
    // map: kept in the machine, which has room for it.
    static std::uint32_t slotOf(const AnimationStateMachine& machine);
    static void setSlot(AnimationStateMachine& machine, std::uint32_t slot);
    // What a playing machine shows, kept by the driver (in the driver's record of it, which
    // lives as long as the machine plays); none for a machine that plays nothing.
    static AnimationPlayhead* playheadOf(const AnimationStateMachine& machine);
    static void setPlayhead(AnimationStateMachine& machine, AnimationPlayhead* playhead);
};

} // namespace wb
