#pragma once
// A named object of a scene: it owns a Transform and its components.

#include "platform/core/Component.h"
#include "platform/core/LifeTable.h"
#include "platform/core/NameTable.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/memory/SmallBlockPool.h"

#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace wb {

class Runtime;

// The transform is the object's first part (a private base, so that it finds its object without
// a pointer). The object itself holds only what a frame reads of a crowd — the parent, position
// and rotation, the runtime, the flags — in 48 bytes; what frames seldom read (the name, an index
// into the process's NameTable; the component list; the children; the scale) lies in a block of
// its own, in a lane of the pool apart from the objects and components, so that stepping many
// objects walks none of it. The parent, the seldom-read part and the first component are named
// in 32 bits (all lie in the pool); the life slot and the flags share a word.
class SceneObject final : private Transform {
public:
    // The object's components in the order they were attached, as a range of Component&.
    class ComponentList {
    public:
        class Iterator {
        public:
            using value_type = Component;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            explicit Iterator(Component* at) : at_(at) {}
            Component& operator*() const { return *at_; }
            Component* operator->() const { return at_; }
            Iterator& operator++() {
                at_ = at_->nextComponent_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator was = *this;
                ++*this;
                return was;
            }
            bool operator==(const Iterator&) const = default;

        private:
            Component* at_ = nullptr;
        };
        Iterator begin() const { return Iterator(first_.get()); }
        Iterator end() const { return Iterator(); }

    private:
        friend class SceneObject;
        BlockPtr<Component> first_;
    };

    SceneObject(Runtime& runtime, std::string_view name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // Objects of a scene lie together in the small-block pool.
    static void* operator new(std::size_t size) { return SmallBlockPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        SmallBlockPool::deallocate(p, size);
    }

    const std::string& name() const { return NameTable::text(seldom_->name); }
    Transform& transform() { return *this; }
    const Transform& transform() const { return *this; }
    Runtime& runtime() const { return *runtime_; }
    // Whether the object lies in its world's scene of objects kept across loads (for the
    // world: every other object lies in the current scene).
    bool keptAcrossLoads() const { return kept_; }
    void setKeptAcrossLoads() { kept_ = 1; }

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
        auto c = Component::make<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // The object owns the component from now on.
    void attach(std::unique_ptr<Component> component);

    template <class T> T* getComponent() const {
        for (Component& c : components()) {
            if (T* t = castTo<T>(c)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> Ref<T> getRef() const {
        T* t = getComponent<T>();
        return t ? Ref<T>(t, life()) : Ref<T>();
    }
    // In the order they were attached. Components attached while a loop walks the list are
    // reached by that loop too.
    const ComponentList& components() const { return seldom_->components; }

    Ref<SceneObject> ref() { return Ref<SceneObject>(this, life()); }
    // Shared by the object's components: they live and go with it. Empty once the object is
    // being freed.
    LifeId life() const { return hasLife_ ? LifeTable::current(lifeSlot_) : LifeId{}; }
    // A descendant by a slash-separated path of names ("GDPRPanel/No" from the panel's parent).
    SceneObject* find(std::string_view path);

private:
    friend class Transform;
    // `c` as a T, or nullptr. Which classes are a T is remembered per thread for the last few
    // classes asked about: a lookup walks its object's components, and a dynamic_cast that
    // fails walks each one's class tree (a controller's start finding its mover, a drawn frame
    // finding every model's machine). A class's type_info stays where it is: no module that
    // defines components is ever unloaded.
    template <class T> static T* castTo(Component& c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            struct Seen {
                const std::type_info* type;
                bool isT;
            };
            static thread_local Seen seen[4] = {};
            static thread_local unsigned next = 0;
            const std::type_info* type = &typeid(c);
            for (const Seen& s : seen) {
                if (s.type == type) {
                    return s.isT ? static_cast<T*>(&c) : nullptr;
                }
            }
            T* t = dynamic_cast<T*>(&c);
            seen[next++ % 4] = {type, t != nullptr};
            return t;
        } else {
            return dynamic_cast<T*>(&c);
        }
    }
    // Recomputes the hierarchy flag from the own flag and the parent's, and passes a change on
    // to the descendants; true when this object's flag changed.
    bool refreshActiveInHierarchy();
    // What frames seldom read, in its own block (SmallBlockPool::Lane::Seldom).
    struct Seldom {
        std::uint32_t name;
        ComponentList components;
        Vector3 localScale = Vector3::one();
        std::unique_ptr<std::vector<Transform*>> children;
    };
    // After the transform's 32 bytes: the flags, the seldom-read part, the runtime.
    std::uint32_t lifeSlot_ : LifeTable::kSlotBits;
    std::uint32_t hasLife_ : 1 = 1;
    std::uint32_t active_ : 1 = 1;
    std::uint32_t activeInHierarchy_ : 1 = 1;
    std::uint32_t destroyed_ : 1 = 0;
    std::uint32_t kept_ : 1 = 0;
    BlockPtr<Seldom> seldom_;
    Runtime* runtime_;
};

inline Vector3 Transform::localScale() const {
    return object().seldom_->localScale;
}
inline void Transform::setLocalScale(Vector3 s) {
    object().seldom_->localScale = s;
}
inline const std::vector<Transform*>& Transform::children() const {
    const auto& list = object().seldom_->children;
    return list ? *list : kNoChildren;
}
inline std::vector<Transform*>& Transform::childList() {
    auto& list = object().seldom_->children;
    if (!list) {
        list = std::make_unique<std::vector<Transform*>>();
    }
    return *list;
}

inline SceneObject& Transform::object() const {
    return static_cast<SceneObject&>(const_cast<Transform&>(*this));
}

// Component's inline parts that need the object (declared in Component.h, which includes this
// header at its end).
template <class T> T* Component::sibling() const {
    return object_->getComponent<T>();
}
template <class T> Ref<T> Component::ref() {
    return Ref<T>(static_cast<T*>(this), object_ ? object_->life() : LifeId{});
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
