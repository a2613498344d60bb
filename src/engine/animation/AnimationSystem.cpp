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
        added_.push_back(std::move(e));
        return;
    }
    slots_[&machine] = entries_.size();
    entries_.push_back(std::move(e));
}

// A scene of many creatures that goes away removes them one by one: each removal only leaves a
// hole, found through its slot, and the holes are closed in one pass before the next step, so
// tearing down N machines costs N, not N squared.
void AnimationSystem::remove(AnimationStateMachine& machine) {
    if (const auto slot = slots_.find(&machine); slot != slots_.end()) {
        entries_[slot->second] = Entry{};
        slots_.erase(slot);
        holes_ = true;
    }
    std::erase_if(added_, [&](const Entry& e) { return e.machine == &machine; });
}

void AnimationSystem::closeHoles() {
    std::erase_if(entries_, [](const Entry& e) { return e.machine == nullptr; });
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        slots_[entries_[i].machine] = i;
    }
    holes_ = false;
}

void AnimationSystem::resolve(Entry& e) {
    e.resolved = true;
    AnimationStateMachine& m = *e.machine;
    if (m.controller.empty()) {
        return;
    }
    e.controller = m.runtime().resources().load<AnimationController>(m.controller);
    if (!e.controller) {
        m.runtime().log().warning("AnimationStateMachine on " + m.object().name() +
                                  ": no controller \"" + m.controller + "\"; it plays nothing");
        return;
    }
    if (const Model* model = m.sibling<Model>();
        model != nullptr && model->model != e.controller->modelPath) {
        m.runtime().log().warning("AnimationStateMachine on " + m.object().name() +
                                  ": the controller plays the clips of \"" +
                                  e.controller->modelPath + "\", the object shows \"" +
                                  model->model + "\"; the model keeps its rest pose");
    }
    e.mover = m.sibling<CharacterMover>();
    e.playback.begin(*e.controller);
}

void AnimationSystem::advance(float frameTime) {
    if (holes_) {
        closeHoles();
    }
    advancing_ = true;
    for (Entry& e : entries_) {
        if (e.machine == nullptr) {
            continue;
        }
        AnimationStateMachine& m = *e.machine;
        if (!m.activeAndEnabled() || m.isDestroyed()) {
            continue;
        }
        if (!e.resolved) {
            resolve(e);
        }
        if (!e.controller) {
            continue;
        }
        const bool grounded = e.mover == nullptr || e.mover->grounded();
        if (sink_ != nullptr) {
            SinkListener listener(*sink_, m.object());
            e.playback.advance(*e.controller, m, grounded, frameTime, &listener);
        } else {
            e.playback.advance(*e.controller, m, grounded, frameTime, nullptr);
        }
        m.showPlayhead(e.playback.playhead(*e.controller));
    }
    advancing_ = false;
    if (!added_.empty()) {
        for (Entry& e : added_) {
            slots_[e.machine] = entries_.size();
            entries_.push_back(std::move(e));
        }
        added_.clear();
    }
}

const AnimationController*
AnimationSystem::controllerOf(const AnimationStateMachine& machine) const {
    const auto slot = slots_.find(&machine);
    return slot == slots_.end() ? nullptr : entries_[slot->second].controller.get();
}

} // namespace wb
