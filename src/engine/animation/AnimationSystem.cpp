#include "engine/animation/AnimationSystem.h"

#include "platform/components/AnimationStateMachine.h"
#include "platform/components/CharacterMover.h"
#include "platform/components/Model.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/services/ResourceStore.h"

#include <algorithm>

namespace wb {

namespace {

// Hands a state's events to the sink with the machine's object.
struct SinkListener final : StateMachinePlayback::EventListener {
    AnimationEventSink& sink;
    SceneObject& object;
    SinkListener(AnimationEventSink& s, SceneObject& o) : sink(s), object(o) {}
    void event(const ControllerEvent& e) override { sink.onAnimationEvent(object, e.name); }
};

} // namespace

void AnimationSystem::add(AnimationStateMachine& machine) {
    Entry e;
    e.machine = &machine;
    // A machine made by an event's sink joins after the step, not under its feet.
    if (advancing_) {
        setSlot(machine, kAddedSlot);
        added_.push_back(e);
        return;
    }
    setSlot(machine, static_cast<std::uint32_t>(entries_.size()));
    entries_.push_back(e);
    // Last in order, so last to visit: no walk over every entry for a creature spawned.
    if (!visitsStale_) {
        visits_.push_back(static_cast<std::uint32_t>(entries_.size() - 1));
    }
}

const AnimationSystem::Entry* AnimationSystem::entryOf(const AnimationStateMachine& machine) const {
    const std::uint32_t slot = slotOf(machine);
    if (slot < entries_.size() && entries_[slot].machine == &machine) {
        return &entries_[slot];
    }
    return nullptr;
}

// A machine removed leaves a hole, found through its slot; the step passes holes by, and they
// are closed in one pass once they are a quarter of the entries. So tearing down N machines
// costs N, not N squared, and a crowd in which one creature goes and another comes each frame
// does not pay for every other machine each time.
void AnimationSystem::remove(AnimationStateMachine& machine) {
    if (entryOf(machine) != nullptr) {
        entries_[slotOf(machine)] = Entry{};
        ++holes_;
    } else if (slotOf(machine) == kAddedSlot) {
        std::erase_if(added_, [&](const Entry& a) { return a.machine == &machine; });
    }
    setSlot(machine, kNoSlot);
}

void AnimationSystem::closeHoles() {
    // Machines before the first hole keep their slots.
    const auto firstHole = std::find_if(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return e.machine == nullptr; });
    const std::size_t from = static_cast<std::size_t>(firstHole - entries_.begin());
    entries_.erase(std::remove_if(firstHole, entries_.end(),
                                  [](const Entry& e) { return e.machine == nullptr; }),
                   entries_.end());
    for (std::size_t i = from; i < entries_.size(); ++i) {
        setSlot(*entries_[i].machine, static_cast<std::uint32_t>(i));
    }
    holes_ = 0;
    visitsStale_ = true;
}

void AnimationSystem::resolve(Entry& e) {
    e.resolved = true;
    AnimationStateMachine& m = *e.machine;
    if (m.controller.empty()) {
        return;
    }
    std::shared_ptr<const AnimationController> loaded =
        m.runtime().resources().load<AnimationController>(m.controller.str());
    if (!loaded) {
        m.runtime().log().warning("AnimationStateMachine on " + m.object().name() +
                                  ": no controller \"" + m.controller.str() +
                                  "\"; it plays nothing");
        return;
    }
    if (const Model* model = m.sibling<Model>();
        model != nullptr && model->model != loaded->modelPath) {
        m.runtime().log().warning("AnimationStateMachine on " + m.object().name() +
                                  ": the controller plays the clips of \"" + loaded->modelPath +
                                  "\", the object shows \"" + model->model +
                                  "\"; the model keeps its rest pose");
    }
    if (std::find(controllers_.begin(), controllers_.end(), loaded) == controllers_.end()) {
        controllers_.push_back(loaded);
    }
    e.controller = loaded.get();
    e.mover = m.sibling<CharacterMover>();
    e.playback.begin(*e.controller);
}

// The entries the step visits, in order: every machine but those that play nothing once looked
// up (no controller, or one that did not load), which are left out whatever their state, so a
// crowd of them costs the step nothing a frame.
void AnimationSystem::refreshVisits() {
    visitsStale_ = false;
    visits_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.machine != nullptr && !(e.resolved && e.controller == nullptr)) {
            visits_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (visits_.capacity() > 2 * visits_.size() + 64) {
        visits_.shrink_to_fit();
    }
}

void AnimationSystem::advance(float frameTime) {
    if (holes_ > 0 && holes_ * 4 >= entries_.size()) {
        closeHoles();
    }
    if (visitsStale_) {
        refreshVisits();
    }
    advancing_ = true;
    bool dropLastVisit = false;
    for (const std::uint32_t at : visits_) {
        Entry& e = entries_[at];
        if (e.machine == nullptr) {
            continue; // removed by an event's sink during this step
        }
        AnimationStateMachine& m = *e.machine;
        if (!m.activeAndEnabled() || m.isDestroyed()) {
            continue;
        }
        if (!e.resolved) {
            resolve(e);
            if (e.controller == nullptr) {
                // Plays nothing: left out from now on. The newest machine (a creature just
                // spawned) leaves the list's end after the step; any other has it made again.
                if (at == visits_.back()) {
                    dropLastVisit = true;
                } else {
                    visitsStale_ = true;
                }
            }
        }
        if (!e.controller) {
            continue;
        }
        const bool grounded = e.mover == nullptr || e.mover->grounded();
        const bool settled = !m.takeParameterChange() && e.settled;
        if (sink_ != nullptr) {
            SinkListener listener(*sink_, m.object());
            e.settled =
                e.playback.advance(*e.controller, m, grounded, frameTime, &listener, settled);
        } else {
            e.settled = e.playback.advance(*e.controller, m, grounded, frameTime, nullptr, settled);
        }
        m.showPlayhead(e.playback.playhead(*e.controller));
    }
    advancing_ = false;
    if (dropLastVisit && !visitsStale_) {
        visits_.pop_back();
    }
    if (!added_.empty()) {
        for (Entry& e : added_) {
            setSlot(*e.machine, static_cast<std::uint32_t>(entries_.size()));
            entries_.push_back(e);
        }
        added_.clear();
        visitsStale_ = true;
    }
}

const AnimationController*
AnimationSystem::controllerOf(const AnimationStateMachine& machine) const {
    const Entry* e = entryOf(machine);
    return e != nullptr ? e->controller : nullptr;
}

} // namespace wb
