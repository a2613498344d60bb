#pragma once
// Base of every behaviour attached to a scene object.
//
// The engine calls the moments below; a component overrides the ones it needs:
//   onCreate   once, when the component is created (scene data already applied);
//   onEnabled  each time the component becomes active and enabled (before onStart the first time);
//   onStart    once, before its first onFrame (what the game calls "first enabled");
//   onFrame    once per frame while active and enabled;
//   onGui      once per GUI event (several per frame) while active and enabled;
//   onDisabled each time it stops being active and enabled.
// Public fields are tuning values; scene data overrides them before onCreate.

#include "platform/core/Ref.h"
#include "platform/core/Run.h"
#include "platform/memory/SmallBlockPool.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace wb {

class SceneObject;
class Transform;
class Runtime;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Components of one class lie together in the small-block pool. (A class that asks for more
    // than 16-byte alignment would not get it there, so it cannot be made with `new`.)
    static void* operator new(std::size_t size) { return SmallBlockPool::allocate(size); }
    static void* operator new(std::size_t size, std::align_val_t) = delete;
    static void operator delete(void* p, std::size_t size) noexcept {
        SmallBlockPool::deallocate(p, size);
    }

    virtual void onCreate() {}
    virtual void onEnabled() {}
    virtual void onStart() {}
    // The empty defaults note that the class has no such step, so the engine stops visiting
    // the component for it. An override need not (and should not) call them.
    virtual void onFrame() { noFrameStep_ = true; }
    virtual void onGui() { noGuiStep_ = true; }
    virtual void onDisabled() {}

    SceneObject& object() const { return *object_; }
    // Defined at the end of SceneObject.h, where SceneObject is complete, so that steps inline
    // them.
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool activeAndEnabled() const;
    bool isDestroyed() const;
    bool started() const { return started_; }

    // A component of type T on the same object, or nullptr.
    template <class T> T* sibling() const;
    // Makes a T for an object to attach, noting the steps its class leaves out, so that the
    // frame passes never visit it for them. (A component made otherwise is visited once.) A
    // class that declares `static constexpr bool kStepsWhilePaused = true` (a pause overlay)
    // takes its per-frame step while the game is paused too; no other does (PlayControl).
    template <class T, class... Args> static std::unique_ptr<T> make(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->noFrameStep_ = inheritsEmpty(&T::onFrame);
        c->noGuiStep_ = inheritsEmpty(&T::onGui);
        if constexpr (requires { T::kStepsWhilePaused; }) {
            c->stepsWhilePaused_ = T::kStepsWhilePaused;
        }
        if constexpr (!inheritsEmpty(&T::onFrame)) {
            static const bool known = (noteFrameSteps(typeid(T), &stepEach<T>), true);
            (void)known;
        }
        return c;
    }

    // The per-frame steps of `count` components of one class, from `first`, in order: each one
    // that may step now (started, enabled and delivered its enable step, so its object is alive
    // and active) takes its step. Stops and returns false when `sweeps` moves on inside a step:
    // objects were freed, and the rest of the list may be gone.
    using FrameSteps = bool (*)(Component* const* first, std::size_t count, const unsigned* sweeps);
    // The steps of the class whose components Component::make makes with this type; none for
    // a class never made there (its components step through the virtual call).
    static FrameSteps frameStepsOf(const std::type_info& type);
    // The same one component at a time, as any class: a virtual call per component.
    static bool stepEachVirtually(Component* const* first, std::size_t count,
                                  const unsigned* sweeps) {
        return stepEach<Component>(first, count, sweeps);
    }
    // May take its per-frame step now.
    bool readyToStep() const { return enabledCalled_ && started_; }

    // A weak handle to this component (an empty one before it is attached).
    template <class T = Component> Ref<T> ref();

    // Starts a run owned by this component: its first slice runs inside this call. The run is
    // destroyed when this component is destroyed or its object deactivated.
    RunHandle startRun(Run run);
    void stopAllRuns();

private:
    // For one class a direct call per component, which the class's own step may inline into;
    // for Component itself the virtual call.
    template <class T>
    static bool stepEach(Component* const* first, std::size_t count, const unsigned* sweeps) {
        const unsigned seen = *sweeps;
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = first[i];
            if (c->readyToStep()) {
                if constexpr (std::is_same_v<T, Component>) {
                    c->onFrame();
                } else {
                    static_cast<T*>(c)->T::onFrame();
                }
                if (*sweeps != seen) {
                    return false;
                }
            }
        }
        return true;
    }
    static void noteFrameSteps(const std::type_info& type, FrameSteps steps);

    // True when a class's step is still the empty default: the member pointer the class names
    // is then Component's own.
    template <class M> static constexpr bool inheritsEmpty(M) {
        return std::is_same_v<M, void (Component::*)()>;
    }

    friend class SceneObject;
    friend class ComponentLifecycle;
    // What every pass reads first: the object, the link, the flags. Components live and go with
    // their object, so they share its life (no token of their own).
    SceneObject* object_ = nullptr;
    // The object's next component: the object's list runs through its components, named in
    // 32 bits (components lie in the pool), so the flags share the word.
    BlockPtr<Component> nextComponent_;
    // The flags last and in one byte: a subclass's first small fields fill the rest of the word.
    bool enabled_ : 1 = true;
    bool created_ : 1 = false;
    bool started_ : 1 = false;
    bool enabledCalled_ : 1 = false; // onEnabled was delivered and onDisabled not yet
    bool noFrameStep_ : 1 = false;
    bool noGuiStep_ : 1 = false;
    bool stepsWhilePaused_ : 1 = false;
};

} // namespace wb

// The inline definitions that need SceneObject come at the end of its header.
#include "platform/core/SceneObject.h"
