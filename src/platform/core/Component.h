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

#include <memory>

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

    virtual void onCreate() {}
    virtual void onEnabled() {}
    virtual void onStart() {}
    // The empty defaults note that the class has no such step, so the engine stops visiting
    // the component for it. An override need not (and should not) call them.
    virtual void onFrame() { noFrameStep_ = true; }
    virtual void onGui() { noGuiStep_ = true; }
    virtual void onDisabled() {}

    SceneObject& object() const { return *object_; }
    // Defined at the end of this header, where SceneObject is complete, so that steps inline them.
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
    // A weak handle to this component.
    template <class T = Component> Ref<T> ref() { return Ref<T>(static_cast<T*>(this), life_); }

    // Starts a run owned by this component: its first slice runs inside this call. The run is
    // destroyed when this component is destroyed or its object deactivated.
    RunHandle startRun(Run run);
    void stopAllRuns();

private:
    friend class SceneObject;
    friend class ComponentLifecycle;
    // The object and the flags that every pass reads first, the life token (rarely read) last.
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnabled was delivered and onDisabled not yet
    bool noFrameStep_ = false;
    bool noGuiStep_ = false;
    // The object's life: components live and go with their object, so they share its token
    // rather than each allocating one. Empty until the component is attached.
    std::weak_ptr<const void> life_;
};

} // namespace wb

#include "platform/core/SceneObject.h"

namespace wb {
template <class T> T* Component::sibling() const {
    return object_->getComponent<T>();
}
inline Transform& Component::transform() const {
    return object_->transform();
}
inline Runtime& Component::runtime() const {
    return object_->runtime();
}
inline bool Component::activeAndEnabled() const {
    return enabled_ && !object_->isDestroyed() && object_->activeInHierarchy();
}
inline bool Component::isDestroyed() const {
    return object_ == nullptr || object_->isDestroyed();
}
} // namespace wb
