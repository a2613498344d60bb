#pragma once
// Maps the class names that scene files use to component types (engine/scenes/ComponentType).
// Checking is separate from applying, so a scene file is checked whole before anything of it is
// built.

#include "engine/scenes/ComponentType.h"
#include "engine/scenes/TypeBuilder.h"
#include "platform/core/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace wb {

class ComponentRegistry {
public:
    template <class T> TypeBuilder<T> add(const std::string& name) {
        ComponentType& t = types_[name];
        t.name = name;
        t.make = []() -> std::unique_ptr<Component> { return Component::make<T>(); };
        t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return TypeBuilder<T>(t);
    }
    const ComponentType* find(std::string_view name) const;
    // A prototype of the named class (made on first use).
    const Component* prototype(std::string_view name) const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

} // namespace wb
