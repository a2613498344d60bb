#pragma once
// A named object of a scene: it owns a Transform and its components.

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace wb {

class Component;
class Runtime;
class Scene;

class SceneObject {
public:
    SceneObject(Runtime& runtime, Scene* scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Runtime& runtime() const { return *runtime_; }
    Scene* scene() const { return scene_; }
    void setScene(Scene* scene) { scene_ = scene; }

    // Own flag; an object is active in the hierarchy when it and all its parents are active.
    // The hierarchy flag is kept up to date on activation and re-parenting, so testing it costs
    // the same at any depth.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    bool isDestroyed() const { return destroyed_; }
    // Marks the object (and its children) destroyed; the engine frees it at the end of the frame.
    void destroy();

    // Adds a component; its creation step runs now, or when the engine finishes a scene build.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::shared_ptr<Component> component);

    template <class T> T* getComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> Ref<T> getRef() const {
        T* t = getComponent<T>();
        return t ? Ref<T>(t, lifeOf(*t)) : Ref<T>();
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    Ref<SceneObject> ref() { return Ref<SceneObject>(this, life_); }
    // A descendant by a slash-separated path of names ("GDPRPanel/No" from the panel's parent).
    SceneObject* find(std::string_view path);

private:
    friend class Transform;
    static std::weak_ptr<const void> lifeOf(const Component& c);
    // Recomputes the hierarchy flag from the own flag and the parent's, and passes a change on
    // to the descendants; true when this object's flag changed.
    bool refreshActiveInHierarchy();
    // What every frame reads (the runtime, the flags, the transform) first and together, so that
    // stepping many objects touches few cache lines of each.
    Runtime* runtime_;
    Scene* scene_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    Transform transform_{*this};
    std::string name_;
    std::vector<std::shared_ptr<Component>> components_;
    std::shared_ptr<const void> life_ = std::make_shared<char>();
};

} // namespace wb
