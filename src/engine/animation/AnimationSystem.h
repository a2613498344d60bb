#pragma once
// The world's animation step: every animation state machine of the loaded scenes, advanced once
// per frame after every component's per-frame step (so the codes a controller wrote in this
// frame are seen in this frame), in the order the machines were attached. Headless as drawn:
// the step only moves states and clip times; poses are the renderer's.
//
// A machine's controller asset is looked up the first frame the machine is active and enabled;
// one that names no controller keeps its parameters and plays nothing, and one whose controller
// does not load (the scene check refuses such scenes) does the same after one warning. A
// machine steps only while active and enabled. No allocation per frame.

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationEventSink.h"
#include "engine/animation/StateMachinePlayback.h"
#include "platform/components/AnimationDriver.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace wb {

class AnimationStateMachine;
class CharacterMover;
class Component;

class AnimationSystem final : public AnimationDriver {
public:
    void add(AnimationStateMachine& machine) override;
    void remove(AnimationStateMachine& machine) override;
    ~AnimationSystem() override;
    // A world whose machines play nothing (none left after their first frame) pays a
    // comparison for the step.
    void advance(float frameTime) {
        if (!machines_.empty()) {
            advanceMachines(frameTime);
        }
    }

    // Where the states' events go; none (the default) drops them.
    void setEventSink(AnimationEventSink* sink) { sink_ = sink; }
    AnimationEventSink* eventSink() const { return sink_; }

    // The controller a machine plays, once it has been looked up; none otherwise.
    const AnimationController* controllerOf(const AnimationStateMachine& machine) const;

private:
    // Places in the step's list a record holds: 16 million machines.
    static constexpr unsigned kSlotBits = 24;
    static constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
    // What the step keeps of a machine that plays, made when its controller is found: the
    // machine's playhead (which the machine names) and where it is in its controller, and the
    // machine's place in the step's list. A machine that plays nothing holds none, and once
    // looked up no place in the step either.
    struct Playing final : AnimationPlayhead {
        const AnimationController* controller = nullptr;
        const CharacterMover* mover = nullptr;
        StateMachinePlayback playback;
        // The place and the verdict share the record's last word; the verdict's byte is read
        // and written as a byte.
        std::uint32_t slot : kSlotBits = 0;
        std::uint32_t settled : 8 = 0; // what the playback's last advance returned
    };
    // A machine's slot while it waits in `added_`.
    static constexpr std::uint32_t kAddedSlot = kNoSlot - 1;
    static Playing* playingOf(const AnimationStateMachine& machine) {
        return static_cast<Playing*>(playheadOf(machine));
    }
    // The machine's place in `machines_` (or kAddedSlot, kNoSlot), wherever it is kept.
    static std::uint32_t slotOf(const AnimationStateMachine& machine) {
        const Playing* p = playingOf(machine);
        return p != nullptr ? p->slot : placeOf(machine);
    }
    static void setSlot(AnimationStateMachine& machine, std::uint32_t slot) {
        if (Playing* p = playingOf(machine)) {
            p->slot = slot & kSlotMask;
        } else {
            setPlace(machine, slot);
        }
    }
    // Finds the machine's controller; true when it plays one.
    bool resolve(AnimationStateMachine& m);
    void advanceMachines(float frameTime);
    void leave(std::uint32_t slot);
    void closeHoles();

    // The machines the step visits, in the order they were attached: those not looked up yet
    // and those that play. One that plays nothing, and one removed, leaves a hole (its slot
    // taken back) until the holes are closed. In blocks, not one array: growing never copies
    // the list nor holds twice its room, and a crowd that goes gives its room back.
    std::deque<AnimationStateMachine*> machines_;
    std::vector<AnimationStateMachine*> added_; // while advancing
    // Records of machines removed while advancing, freed once the step is over.
    std::vector<Playing*> retired_;
    // Every controller a machine has played: a handful per world, held for the world's life.
    std::vector<std::shared_ptr<const AnimationController>> controllers_;
    bool advancing_ = false;
    std::size_t holes_ = 0; // holes in `machines_` not yet closed
    AnimationEventSink* sink_ = nullptr;
};

} // namespace wb
