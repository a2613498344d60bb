#include "engine/World.h"

#include "engine/ComponentLifecycle.h"
#include "engine/gui/GuiBackend.h"
#include "engine/input/CombinedInput.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scenes/Scene.h"
#include "platform/core/HierarchyListener.h"

#include <algorithm>
#include <typeinfo>

namespace wb {

using CL = ComponentLifecycle;

World::World() {
    scenes_.push_back(std::make_unique<Scene>("(kept across loads)"));
    scenes_.push_back(std::make_unique<Scene>(""));
    pendingCreate_.reserve(64);
    pendingDestroy_.reserve(64);
}

World::~World() {
    // Free objects while the scheduler and services still exist; their runs end first.
    for (auto& scene : scenes_) {
        for (auto& o : scene->objects()) {
            for (Component& c : o->components()) {
                services_.runs().stopAll(&c);
            }
        }
    }
    scenes_.clear();
}

const std::string& World::currentName() const {
    return scenes_.back()->name();
}

// ---------------------------------------------------------------------------------------------
// Building

SceneObject& World::createObject(std::string_view name, SceneObject* parent) {
    // A child joins its parent's scene.
    Scene* scene = parent != nullptr && parent->keptAcrossLoads() ? scenes_.front().get()
                   : building_                                    ? building_
                                                                  : scenes_.back().get();
    auto object = std::make_unique<SceneObject>(services_, name);
    SceneObject& made = *object;
    if (scene == scenes_.front().get()) {
        object->setKeptAcrossLoads();
    }
    if (parent != nullptr) {
        object->transform().setParent(&parent->transform());
    }
    scene->objects().push_back(std::move(object));
    return made;
}

void World::loadSceneNow(std::string name, const ScenePlan& plan) {
    if (sceneLoadHook_) {
        sceneLoadHook_(name);
    }
    unloadCurrentScene();
    // A pause belongs to the scene that asked for it.
    services_.playState().sceneLoaded();
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    building_ = scenes_.back().get();
    beginBuild();
    plan(*this);
    building_ = nullptr;
    endBuild();
}

bool World::loadSceneNow(std::string_view name, std::string& error) {
    if (!sceneSource_) {
        error = "no scene source to load \"" + std::string(name) + "\" from";
        return false;
    }
    ScenePlan plan = sceneSource_(name, error);
    if (!plan) {
        return false;
    }
    loadSceneNow(std::string(name), plan);
    return true;
}

void World::endBuild() {
    if (--buildDepth_ > 0) {
        return;
    }
    // Creation steps in the order the components were added, then enable steps.
    std::vector<Component*> batch;
    batch.swap(pendingCreate_);
    for (Component* c : batch) {
        if (!c->isDestroyed()) {
            create(*c);
        }
    }
    for (Component* c : batch) {
        if (!c->isDestroyed()) {
            refreshEnabled(*c);
        }
    }
    batch.clear();
    if (pendingCreate_.empty() && batch.capacity() <= 256) {
        pendingCreate_.swap(batch); // keep a small capacity; a big scene build's goes
    }
    for (auto& scene : scenes_) {
        scene->fitAfterBuild();
    }
}

void World::create(Component& c) {
    startsMayHaveChanged_ = true;
    CL::markCreated(c);
    c.onCreate();
}

void World::componentAttached(Component& component) {
    // A component on the newest object of the current scene comes last in scene order: the
    // passes' lists take it at their ends, with no walk over every object (a creature spawned
    // in a crowd). Anywhere else, they are rebuilt.
    const auto& newest = scenes_.back()->objects();
    if (!passListsStale_ && !newest.empty() && newest.back().get() == &component.object()) {
        appended_.push_back(&component);
    } else {
        passListsStale_ = true;
    }
    if (buildDepth_ > 0) {
        pendingCreate_.push_back(&component);
        return;
    }
    create(component);
    if (!component.isDestroyed()) {
        refreshEnabled(component);
    }
}

// ---------------------------------------------------------------------------------------------
// Activation and destruction

void World::refreshEnabled(Component& c) {
    bool should = CL::created(c) && c.activeAndEnabled();
    if (should == CL::enabledDelivered(c)) {
        return;
    }
    CL::setEnabledDelivered(c, should);
    if (should) {
        c.onEnabled();
    } else {
        c.onDisabled();
    }
}

void World::refreshSubtree(SceneObject& object) {
    // Parents before children, in child order; an explicit stack, as hierarchies can be deep.
    // Objects are freed only at the end of the frame, so pointers stay valid while a callback
    // below changes the hierarchy.
    // The world's stack is reused (no allocation once grown); a callback that changes activity
    // again while this walk runs gets a fresh one.
    std::vector<SceneObject*> nested;
    std::vector<SceneObject*>& stack = refreshStackInUse_ ? nested : refreshStack_;
    const bool outermost = !refreshStackInUse_;
    refreshStackInUse_ = true;
    stack.push_back(&object);
    while (!stack.empty()) {
        SceneObject& o = *stack.back();
        stack.pop_back();
        const bool active = o.activeInHierarchy();
        // Components attached by a callback below are reached too: the list grows at its end.
        for (Component& c : o.components()) {
            if (!active) {
                // Deactivating an object ends the runs of its components.
                services_.runs().stopAll(&c);
            }
            refreshEnabled(c);
        }
        const auto& children = o.transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->object());
        }
    }
    if (outermost) {
        refreshStackInUse_ = false;
    }
}

void World::activeChanged(SceneObject& object) {
    startsMayHaveChanged_ = true;
    refreshSubtree(object);
}

void World::enabledChanged(Component& component) {
    startsMayHaveChanged_ = true;
    refreshEnabled(component);
}

void World::childrenChanged(Transform& parent) {
    SceneObject& o = parent.object();
    if (o.isDestroyed()) {
        return;
    }
    for (Component& c : o.components()) {
        if (auto* listener = dynamic_cast<HierarchyListener*>(&c); listener && CL::created(c)) {
            listener->onChildrenChanged();
        }
    }
}

void World::destroyRequested(SceneObject& object) {
    for (Component& c : object.components()) {
        services_.runs().stopAll(&c);
        if (CL::enabledDelivered(c)) {
            CL::setEnabledDelivered(c, false);
            c.onDisabled();
        }
    }
    pendingDestroy_.push_back(&object);
}

void World::forget(Component& c) {
    pendingCreate_.erase(std::remove(pendingCreate_.begin(), pendingCreate_.end(), &c),
                         pendingCreate_.end());
}

void World::sweepDestroyed() {
    if (pendingDestroy_.empty()) {
        return;
    }
    // The destroyed objects are found in the scenes' lists by address rather than by asking
    // every object: a frame that frees one object of thousands reads the lists, not the
    // objects. Taken aside first, so that a destructor that destroys another object does not
    // change the list under the search: its request waits for the next sweep.
    std::vector<SceneObject*> freed;
    freed.swap(pendingDestroy_);
    std::sort(freed.begin(), freed.end());
    // Most objects lie outside the freed ones' range of addresses (all but one, when one goes).
    const SceneObject* lowest = freed.front();
    const SceneObject* highest = freed.back();
    const auto isFreed = [&](const std::unique_ptr<SceneObject>& o) {
        const SceneObject* p = o.get();
        return p >= lowest && p <= highest &&
               (lowest == highest || std::binary_search(freed.begin(), freed.end(), p));
    };
    // The passes' lists, when they are up to date, lose the freed components by address too,
    // rather than being filled again from every object.
    std::vector<const Component*> gone;
    for (auto& scene : scenes_) {
        auto& objects = scene->objects();
        for (auto& o : objects) {
            if (isFreed(o)) {
                for (Component& c : o->components()) {
                    services_.runs().stopAll(&c);
                    forget(c);
                    if (!passListsStale_) {
                        gone.push_back(&c);
                    }
                }
            }
        }
        objects.erase(std::remove_if(objects.begin(), objects.end(), isFreed), objects.end());
    }
    if (pendingDestroy_.empty()) {
        // The list keeps its room for the next frame's requests.
        freed.clear();
        pendingDestroy_.swap(freed);
    }
    if (!passListsStale_) {
        dropFromPassLists(gone);
    }
    ++freedObjects_;
}

void World::dropFromPassLists(std::vector<const Component*>& gone) {
    std::sort(gone.begin(), gone.end());
    const auto isGone = [&](const Component* c) {
        return std::binary_search(gone.begin(), gone.end(), c);
    };
    for (auto* list : {&toStart_, &guiSteps_, &appended_}) {
        list->erase(std::remove_if(list->begin(), list->end(), isGone), list->end());
    }
    // The per-frame list in its runs of one class: each run keeps its place and loses its
    // freed components; a run left empty goes.
    std::size_t kept = 0;
    for (FrameRun& run : frameRuns_) {
        const std::size_t begin = run.first, end = begin + run.count;
        run.first = static_cast<std::uint32_t>(kept);
        for (std::size_t i = begin; i < end; ++i) {
            if (!isGone(frameSteps_[i])) {
                frameSteps_[kept++] = frameSteps_[i];
            }
        }
        run.count = static_cast<std::uint32_t>(kept - run.first);
    }
    frameSteps_.resize(kept);
    std::erase_if(frameRuns_, [](const FrameRun& run) { return run.count == 0; });
}

// ---------------------------------------------------------------------------------------------
// Scene loads

void World::unloadCurrentScene() {
    Scene& current = *scenes_.back();
    for (auto& o : current.objects()) {
        if (o->transform().parent() == nullptr) {
            o->destroy();
        }
    }
    // Every object of the scene is destroyed by now, so none is left to a later sweep.
    sweepDestroyed();
    scenes_.pop_back();
    passListsStale_ = true;
    ++freedObjects_;
}

void World::keepAcrossLoads(SceneObject& object) {
    if (object.keptAcrossLoads()) {
        return;
    }
    // Every object not kept lies in the current scene.
    Scene* from = scenes_.back().get();
    Scene* keep = scenes_.front().get();
    // Move the object and all its descendants, keeping their order.
    std::vector<std::unique_ptr<SceneObject>> moved;
    auto& objects = from->objects();
    auto isInSubtree = [&](const SceneObject& o) {
        for (const Transform* t = &o.transform(); t != nullptr; t = t->parent()) {
            if (&t->object() == &object) {
                return true;
            }
        }
        return false;
    };
    for (auto& o : objects) {
        if (isInSubtree(*o)) {
            o->setKeptAcrossLoads();
            moved.push_back(std::move(o));
        }
    }
    objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
    for (auto& o : moved) {
        keep->objects().push_back(std::move(o));
    }
    passListsStale_ = true; // kept objects step before the scene's own
}

void World::carryOutPendingLoad() {
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    std::string error;
    if (!sceneSource_) {
        services_.log().warning("Scene \"" + name + "\" cannot be loaded: no scene source");
        return;
    }
    ScenePlan plan = sceneSource_(name, error);
    if (!plan) {
        services_.log().warning("Scene \"" + name + "\" cannot be loaded: " + error);
        return;
    }
    loadSceneNow(name, plan);
}

void World::forEachObject(FunctionRef<bool(SceneObject&)> visit) {
    // Current scene first, so a search finds the scene's own objects before survivors.
    for (std::size_t s = scenes_.size(); s-- > 0;) {
        auto& objects = scenes_[s]->objects();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SceneObject& o = *objects[i];
            if (!o.isDestroyed() && !visit(o)) {
                return;
            }
        }
    }
}

SceneObject* World::findObject(std::string_view path) {
    std::size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (o.transform().parent() == nullptr && o.name() == root) {
            found = &o;
            return false;
        }
        return true;
    });
    if (found == nullptr || slash == std::string_view::npos) {
        return found;
    }
    return found->find(path.substr(slash + 1));
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::addToPassLists(Component& c, PassListCursor& at) {
    if (!c.started()) {
        toStart_.push_back(&c);
    }
    if (!CL::noFrameStep(c)) {
        if (const std::type_info& type = typeid(c); &type != at.lastType) {
            at.lastType = &type;
            at.lastSteps = Component::frameStepsOf(type);
            if (at.lastSteps == nullptr) {
                at.lastSteps = &Component::stepEachVirtually;
                virtualFrameRuns_ = true;
            }
        }
        const bool whilePaused = CL::stepsWhilePaused(c);
        if (frameRuns_.empty() || frameRuns_.back().steps != at.lastSteps ||
            frameRuns_.back().whilePaused != whilePaused) {
            frameRuns_.push_back(
                {static_cast<std::uint32_t>(frameSteps_.size()), 0, at.lastSteps, whilePaused});
        }
        ++frameRuns_.back().count;
        frameSteps_.push_back(&c);
    }
    if (!CL::noGuiStep(c)) {
        guiSteps_.push_back(&c);
    }
}

void World::refreshPassLists() {
    if (!passListsStale_) {
        if (!appended_.empty()) {
            PassListCursor at;
            for (Component* c : appended_) {
                addToPassLists(*c, at);
            }
            appended_.clear();
            if (appended_.capacity() > 256) {
                appended_.shrink_to_fit(); // a big build outside a scene load
            }
        }
        return;
    }
    passListsStale_ = false;
    appended_.clear();
    toStart_.clear();
    frameSteps_.clear();
    guiSteps_.clear();
    frameRuns_.clear();
    virtualFrameRuns_ = false;
    PassListCursor at;
    for (auto& scene : scenes_) {
        for (auto& o : scene->objects()) {
            if (o->isDestroyed()) {
                continue;
            }
            for (Component& c : o->components()) {
                addToPassLists(c, at);
            }
        }
    }
    // A list that shrank a lot since its largest build gives the difference back (scenes with
    // thousands of objects come and go).
    for (auto* list : {&toStart_, &frameSteps_, &guiSteps_}) {
        if (list->capacity() > list->size() + list->size() / 4 + 64) {
            list->shrink_to_fit();
        }
    }
    if (frameRuns_.capacity() > frameRuns_.size() + frameRuns_.size() / 4 + 64) {
        frameRuns_.shrink_to_fit();
    }
}

void World::stepFrames(bool paused) {
    if (!passListsCurrent()) {
        refreshPassLists();
    }
    // Components added during the pass wait for the next one: the list is only rebuilt between
    // passes. Each component is asked whether it may step just before its turn, as a step may
    // disable, deactivate or destroy others.
    Component* const* list = frameSteps_.data();
    for (const FrameRun& run : frameRuns_) {
        if (paused && !run.whilePaused) {
            continue;
        }
        if (!run.steps(list + run.first, run.count, &freedObjects_)) {
            // A scene was replaced inside a step: the rest of the list (and perhaps the
            // component that stepped) is gone.
            passListsStale_ = true;
            return;
        }
    }
    if (virtualFrameRuns_) {
        // A component whose class turned out to have no step leaves the list.
        for (const Component* c : frameSteps_) {
            if (CL::noFrameStep(*c)) {
                passListsStale_ = true;
                break;
            }
        }
    }
}

template <class Step, class Keep>
void World::visit(std::vector<Component*>& list, Step&& step, Keep&& keep) {
    if (!passListsCurrent()) {
        refreshPassLists();
    }
    // Components added during the pass wait for the next one: the list is only rebuilt between
    // passes. Asked per component, as a step may deactivate or destroy objects after it.
    const unsigned freed = freedObjects_;
    std::size_t kept = 0;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (c->enabled() && CL::created(*c)) {
            const SceneObject& o = c->object();
            if (!o.isDestroyed() && o.activeInHierarchy()) {
                step(*c);
                if (freedObjects_ != freed) {
                    // A scene was replaced inside the step: the rest of the list (and perhaps
                    // this component) is gone.
                    passListsStale_ = true;
                    return;
                }
                if (!keep(*c)) {
                    continue;
                }
            }
        }
        list[kept++] = c;
    }
    list.resize(kept);
    // Most components leave a list in their first visit (the start pass, classes without the
    // step): what they held is given back rather than kept for the life of the scene.
    if (list.capacity() > 2 * kept + 64) {
        list.shrink_to_fit();
    }
}

void World::startPending() {
    // Cleared before the walk: what a start lets start meanwhile is walked again next frame.
    startsMayHaveChanged_ = false;
    visit(
        toStart_,
        [](Component& c) {
            if (!c.started()) {
                CL::markStarted(c);
                c.onStart();
            }
        },
        [](const Component&) { return false; });
}

void World::step(float frameTime) {
    FrameClock& clock = services_.frameClock();
    RunScheduler& runs = services_.runs();
    // Game time stands still from the frame after the pause was asked for.
    const bool paused = services_.playState().beginFrame();
    clock.advance(frameTime, paused);
    // The scheduler counts frames from 1: 0 is the time before the first frame, when the first
    // scene's creation steps start their runs.
    runs.beginFrame(clock.frameCount() + 1, clock.preciseTime());
    services_.combinedInput().beginFrame(clock.frameCount());
    for (auto& hook : frameStart_) {
        hook();
    }

    // Most frames have nothing to start, and free nothing: asked here, where it costs a
    // comparison, rather than in a call.
    if (startsPending()) {
        startPending();
    }
    // Colliders moved since the last frame are met where they went.
    services_.physics().refreshBounds();
    stepFrames(paused);
    if (!paused) {
        services_.animation().advance(clock.frameTime());
        runs.advance();
    }
    for (auto& poll : pollers_) {
        poll();
    }
    if (GuiBackend* gui = services_.guiBackend()) {
        int events = gui->beginFrame();
        for (int e = 0; e < events; ++e) {
            gui->beginEvent(e);
            visit(
                guiSteps_,
                [](Component& c) {
                    if (c.started()) {
                        c.onGui();
                    }
                },
                [](const Component& c) { return !CL::noGuiStep(c); });
            for (auto& overlay : guiOverlays_) {
                overlay();
            }
            gui->endEvent();
        }
    }
    for (auto& shown : frameShown_) {
        shown();
    }
    if (!pendingDestroy_.empty()) {
        sweepDestroyed();
    }
    if (!pendingLoad_.empty()) {
        carryOutPendingLoad();
    }
}

} // namespace wb
