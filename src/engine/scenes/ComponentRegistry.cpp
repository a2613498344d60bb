#include "engine/scenes/ComponentRegistry.h"

namespace wb {

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

const Component* ComponentRegistry::prototype(std::string_view name) const {
    auto it = types_.find(name);
    if (it == types_.end()) {
        return nullptr;
    }
    // Prototypes are made lazily and never attached to an object: they only answer casts.
    auto& type = const_cast<ComponentType&>(it->second);
    if (!type.prototype) {
        type.prototype = type.make();
    }
    return type.prototype.get();
}

} // namespace wb
