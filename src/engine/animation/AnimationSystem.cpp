#include "engine/animation/AnimationSystem.h"

#include "platform/components/AnimationStateMachine.h"
#include "platform/components/CharacterMover.h"
#include "platform/components/Model.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/memory/SmallBlockPool.h"
#include "platform/services/Log.h"
#include "platform/services/ResourceStore.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace wb {

namespace {

// Hands a state's events to the sink with the machine's object.
struct SinkListener final : StateMachinePlayback::EventListener {
    AnimationEventSink& sink;
    SceneObject& object;
    SinkListener(AnimationEventSink& s, SceneObject& o) : sink(s), object(o) {}
    void event(const ControllerEvent& e) override {
        if (e.reach > 0) {
            sink.onAnimationHit(object, e.name, e.reach);
        } else {
            sink.onAnimationEvent(object, e.name);
        }
    }
};

} // namespace

AnimationSystem::~AnimationSystem() {
    // Machines outlive the step only where a world is torn down around them: they keep no
    // record of it.
    for (AnimationStateMachine* m : machines_) {
        if (m != nullptr) {
            if (Playing* p = playingOf(*m)) {
                setPlayhead(*m, nullptr);
                p->~Playing();
                SmallBlockPool::deallocate(p, sizeof(Playing), SmallBlockPool::Lane::Engine);
            }
            setSlot(*m, kNoSlot);
        }
    }
    for (AnimationStateMachine* m : added_) {
        setSlot(*m, kNoSlot);
    }
}

void AnimationSystem::add(AnimationStateMachine& machine) {
    // A machine made by an event's sink joins after the step, not under its feet.
    if (advancing_) {
        setSlot(machine, kAddedSlot);
        added_.push_back(&machine);
        return;
    }
    if (machines_.size() > kSlotMask) {
        throw std::length_error("AnimationSystem: too many state machines");
    }
    // Last in order, so last to visit: no walk over every machine for a creature spawned.
    setSlot(machine, static_cast<std::uint32_t>(machines_.size()));
    machines_.push_back(&machine);
}

// A machine that leaves (removed, or found to play nothing) leaves a hole, found through its
// slot; the step passes holes by, and they are closed in one pass once they are a quarter of
// the list. So tearing down N machines costs N, not N squared, and a crowd in which one creature
// goes and another comes each frame does not pay for every other machine each time.
void AnimationSystem::leave(std::uint32_t slot) {
    setSlot(*machines_[slot], kNoSlot);
    machines_[slot] = nullptr;
    ++holes_;
}

void AnimationSystem::remove(AnimationStateMachine& machine) {
    const std::uint32_t slot = slotOf(machine);
    if (slot < machines_.size() && machines_[slot] == &machine) {
        leave(slot);
    } else if (slot == kAddedSlot) {
        std::erase(added_, &machine);
    }
    setSlot(machine, kNoSlot);
    if (Playing* p = playingOf(machine)) {
        setPlayhead(machine, nullptr);
        if (advancing_) {
            retired_.push_back(p); // the step may be inside this very record
        } else {
            p->~Playing();
            SmallBlockPool::deallocate(p, sizeof(Playing), SmallBlockPool::Lane::Engine);
        }
    }
}

void AnimationSystem::closeHoles() {
    // Machines before the first hole keep their slots.
    const auto firstHole = std::find(machines_.begin(), machines_.end(), nullptr);
    const std::size_t from = static_cast<std::size_t>(firstHole - machines_.begin());
    machines_.erase(std::remove(firstHole, machines_.end(), nullptr), machines_.end());
    for (std::size_t i = from; i < machines_.size(); ++i) {
        setSlot(*machines_[i], static_cast<std::uint32_t>(i));
    }
    holes_ = 0;
}

bool AnimationSystem::resolve(AnimationStateMachine& m) {
    if (m.controller.empty()) {
        return false;
    }
    std::shared_ptr<const AnimationController> loaded =
        m.runtime().resources().load<AnimationController>(m.controller.str());
    if (!loaded) {
        m.runtime().log().warning("AnimationStateMachine on " + m.object().name() +
                                  ": no controller \"" + m.controller.str() +
                                  "\"; it plays nothing");
        return false;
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
    auto* p = new (SmallBlockPool::allocate(sizeof(Playing), SmallBlockPool::Lane::Engine)) Playing;
    p->controller = loaded.get();
    p->mover = m.sibling<CharacterMover>();
    p->playback.begin(*p->controller);
    p->slot = placeOf(m) & kSlotMask; // the record keeps the place from now on
    setPlayhead(m, p);
    return true;
}

void AnimationSystem::advanceMachines(float frameTime) {
    if (holes_ > 0 && holes_ * 4 >= machines_.size()) {
        closeHoles();
    }
    advancing_ = true;
    // A machine added meanwhile waits in `added_`, and one removed only leaves a hole: the list
    // keeps its length and its blocks, so the walk's place stays good.
    const std::size_t count = machines_.size();
    auto at = machines_.begin();
    for (std::size_t i = 0; i < count; ++i, ++at) {
        AnimationStateMachine* machine = *at;
        if (machine == nullptr) {
            continue;
        }
        AnimationStateMachine& m = *machine;
        if (!m.activeAndEnabled() || m.isDestroyed()) {
            continue;
        }
        Playing* p = playingOf(m);
        if (p == nullptr) {
            if (!resolve(m)) {
                leave(static_cast<std::uint32_t>(i)); // plays nothing: left out from now on
                continue;
            }
            p = playingOf(m);
        }
        const bool grounded = p->mover == nullptr || p->mover->grounded();
        if (p->mover != nullptr && p->controller->hasStrides) {
            // The ground speed along the object's facing, as its mover last moved it.
            const Vector3 v = p->mover->velocity();
            const Vector3 f = m.object().transform().forward();
            p->playback.setGroundSpeed(v.x * f.x + v.z * f.z);
        }
        const bool settled = !m.takeParameterChange() && p->settled;
        // Most frames of a crowd: only a looping clip's time moves on (and the machine stays
        // settled, as a grounded advance leaves it).
        if (settled && grounded &&
            p->playback.advanceWithinLoop(*p->controller, frameTime, sink_ != nullptr)) {
            p->time = p->playback.time();
            continue;
        }
        if (sink_ != nullptr) {
            SinkListener listener(*sink_, m.object());
            p->settled =
                p->playback.advance(*p->controller, m, grounded, frameTime, &listener, settled);
        } else {
            p->settled =
                p->playback.advance(*p->controller, m, grounded, frameTime, nullptr, settled);
        }
        static_cast<AnimationPlayhead&>(*p) = p->playback.playhead(*p->controller);
    }
    advancing_ = false;
    for (Playing* p : retired_) {
        p->~Playing();
        SmallBlockPool::deallocate(p, sizeof(Playing), SmallBlockPool::Lane::Engine);
    }
    retired_.clear();
    for (AnimationStateMachine* m : added_) {
        setSlot(*m, static_cast<std::uint32_t>(machines_.size()));
        machines_.push_back(m);
    }
    added_.clear();
    // A crowd that plays nothing gives its place back after the frame that looked it up.
    if (holes_ > 0 && holes_ * 4 >= machines_.size()) {
        closeHoles();
    }
}

const AnimationController*
AnimationSystem::controllerOf(const AnimationStateMachine& machine) const {
    const Playing* p = playingOf(machine);
    return p != nullptr ? p->controller : nullptr;
}

} // namespace wb
