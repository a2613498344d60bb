#pragma once
// One class that scene files may name: how to make one, which fields scene data may set, which
// operations a button may call, and what it needs of the file around it.

#include "engine/scenes/FieldType.h"
#include "engine/scenes/Requirement.h"
#include "platform/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wb {

struct ComponentType {
    std::string name;
    std::vector<Requirement> requirements;
    std::function<std::unique_ptr<Component>()> make;
    std::map<std::string, FieldType, std::less<>> fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> operations;
    // True when a component is of this class (or derives from it).
    std::function<bool(const Component&)> isInstance;
    // A made instance, for "is this class a T" questions during checks.
    std::shared_ptr<Component> prototype;
};

} // namespace wb
