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
    (advancing_ ? added_ : entries_).push_back(std::move(e));
}

void AnimationSystem::remove(AnimationStateMachine& machine) {
    std::erase_if(entries_, [&](const Entry& e) { return e.machine == &machine; });
    std::erase_if(added_, [&](const Entry& e) { return e.machine == &machine; });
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
    advancing_ = true;
    for (Entry& e : entries_) {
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
            entries_.push_back(std::move(e));
        }
        added_.clear();
    }
}

const AnimationController*
AnimationSystem::controllerOf(const AnimationStateMachine& machine) const {
    for (const Entry& e : entries_) {
        if (e.machine == &machine) {
            return e.controller.get();
        }
    }
    return nullptr;
}

} // namespace wb
