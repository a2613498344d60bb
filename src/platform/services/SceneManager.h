#pragma once
// The loaded scenes: loading by name, searching, and objects that survive loads.

#include "platform/core/FunctionRef.h"

#include <string>
#include <string_view>

namespace wb {

class SceneObject;

class SceneManager {
public:
    virtual ~SceneManager() = default;
    // Replaces the current scene at the end of this frame; objects marked to survive stay.
    virtual void load(std::string_view name) = 0;
    virtual const std::string& currentName() const = 0;
    // Keeps `object` (a root object) alive across every later scene load.
    virtual void keepAcrossLoads(SceneObject& object) = 0;
    // Visits every live object of the loaded scenes, parents before children, in scene order,
    // until `visit` returns false.
    virtual void forEachObject(FunctionRef<bool(SceneObject&)> visit) = 0;

    // The first component of type T on an active object in the loaded scenes, or nullptr.
    template <class T> T* findFirst();
};

} // namespace wb

#include "platform/core/SceneObject.h"

namespace wb {
template <class T> T* SceneManager::findFirst() {
    T* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy()) {
            if (T* c = o.getComponent<T>()) {
                found = c;
                return false;
            }
        }
        return true;
    });
    return found;
}
} // namespace wb
