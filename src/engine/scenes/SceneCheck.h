#pragma once
// What a field check may ask about the scene file being loaded: checks run on the whole file
// before anything of it is built.

#include "engine/scenes/SceneJson.h"
#include "platform/core/Component.h"
#include "platform/services/ResourceStore.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

class ComponentRegistry;

class SceneCheck {
public:
    virtual ~SceneCheck() = default;
    // True when the file declares an object at `path` ("GDPRPanel/No").
    virtual bool hasObject(std::string_view path) const = 0;
    // True when the object at `path` declares a component that is a `Base` (by prototype).
    virtual bool objectHas(std::string_view path,
                           const std::function<bool(const Component&)>& isA) const = 0;
    // The class names declared on the object at `path`.
    virtual std::vector<std::string> classesOf(std::string_view path) const = 0;
    // The first component entry of class `cls` declared on the object at `path`, or nullptr.
    virtual const Json* componentEntry(std::string_view path, std::string_view cls) const = 0;
    virtual ResourceStore& resources() const = 0;
    virtual const ComponentRegistry& registry() const = 0;
};

} // namespace wb
