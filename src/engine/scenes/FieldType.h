#pragma once
// How scene data sets one field of a component: a check of the value against the file, then
// applying it to a built component.

#include "engine/scenes/SceneBuild.h"
#include "engine/scenes/SceneCheck.h"

#include <functional>
#include <string>

namespace wb {

struct FieldType {
    // "" when `value` is acceptable, else what is wrong with it.
    std::function<std::string(const Json& value, const SceneCheck& scene)> check;
    std::function<void(Component& target, const Json& value, const SceneBuild& scene)> apply;
};

} // namespace wb
