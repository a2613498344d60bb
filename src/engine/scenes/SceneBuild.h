#pragma once
// What applying a field may use while the scene is built.

#include "platform/core/SceneObject.h"
#include "platform/services/ResourceStore.h"

#include <string_view>

namespace wb {

class ComponentRegistry;

class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    virtual SceneObject* object(std::string_view path) const = 0;
    virtual ResourceStore& resources() const = 0;
    virtual const ComponentRegistry& registry() const = 0;
};

} // namespace wb
