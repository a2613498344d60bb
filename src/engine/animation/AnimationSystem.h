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
    void advance(float frameTime);

    // Where the states' events go; none (the default) drops them.
    void setEventSink(AnimationEventSink* sink) { sink_ = sink; }
    AnimationEventSink* eventSink() const { return sink_; }

    // The controller a machine plays, once it has been looked up; none otherwise.
    const AnimationController* controllerOf(const AnimationStateMachine& machine) const;

private:
    // One per machine, so kept small: the controller is held by `controllers_`, and the
    // machine keeps its own index into `entries_`.
    struct Entry {
        AnimationStateMachine* machine = nullptr;
        const AnimationController* controller = nullptr;
        const CharacterMover* mover = nullptr;
        bool resolved = false;
        bool settled = false; // what the playback's last advance returned
        StateMachinePlayback playback;
    };
    // A machine's slot while it waits in `added_`.
    static constexpr std::uint32_t kAddedSlot = kNoSlot - 1;
    void resolve(Entry& e);
    void closeHoles();
    void refreshVisits();
    // The entry of a machine in `entries_`, or nullptr.
    const Entry* entryOf(const AnimationStateMachine& machine) const;

    // A removed machine leaves an empty entry until the next step. In blocks, not one array:
    // growing never copies the entries nor holds twice their room, and a crowd that goes gives
    // its room back.
    std::deque<Entry> entries_;
    std::vector<Entry> added_; // while advancing
    // Indices into `entries_` of the machines the step visits, in order (see refreshVisits).
    std::vector<std::uint32_t> visits_;
    bool visitsStale_ = false;
    // Every controller a machine has played: a handful per world, held for the world's life.
    std::vector<std::shared_ptr<const AnimationController>> controllers_;
    bool advancing_ = false;
    std::size_t holes_ = 0; // removed machines' entries not yet closed
    AnimationEventSink* sink_ = nullptr;
};

} // namespace wb
