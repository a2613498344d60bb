#pragma once
// A weak handle to a component or scene object: it never owns, and reads as "not alive" once
// its target is destroyed or marked for destruction at the end of the frame.

#include "platform/core/LifeTable.h"

#include <cstddef>

namespace wb {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, LifeId life) : ptr_(target), life_(life) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.assignedTarget()), life_(other.life()) {}

    // The target when it is alive, else nullptr. Allocation-free.
    T* get() const {
        if (ptr_ == nullptr || !LifeTable::alive(life_) || ptr_->isDestroyed()) {
            return nullptr;
        }
        return ptr_;
    }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // True when the handle was given a target, whether or not that target still lives.
    bool assigned() const { return ptr_ != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_ = {};
    }

    T* assignedTarget() const { return ptr_; }
    LifeId life() const { return life_; }

private:
    T* ptr_ = nullptr;
    LifeId life_;
};

// Downcasts a handle; an empty handle when the target is not a T.
template <class T, class U> Ref<T> refCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.assignedTarget()), r.life());
}

} // namespace wb
