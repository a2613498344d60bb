#pragma once
// What a component needs of the file around it (a sibling, a field that must be set). A scene
// that breaks one fails its load: a component that is built can rely on what it needs.

#include "engine/scenes/SceneCheck.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wb {

struct Requirement {
    struct Unmet {
        std::string field; // the place in the file: "type" or "Class.field"
        std::string message;
    };
    // Nothing when met. `entry` is the component's entry, `path` its object's.
    std::function<std::optional<Unmet>(const Json& entry, std::string_view path,
                                       const SceneCheck& scene)>
        check;
};

} // namespace wb
