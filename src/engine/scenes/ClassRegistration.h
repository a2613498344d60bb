#pragma once
// Registers the component classes of a ComponentList from the declarations beside them
// (platform/core/SceneFields.h): each field is read by its member's C++ type, a declared entry
// by its reader (SpecialFields.h), and a type of its own by a `fieldFor(M C::*)` overload
// visible where the list is registered.

#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/SpecialFields.h"
#include "platform/core/SceneFields.h"
#include "platform/core/SharedText.h"

#include <string>
#include <tuple>
#include <type_traits>

namespace wb {

namespace registration {

template <class T, class C, class M>
void add(TypeBuilder<T>& type, const scenefields::Field<C, M>& f) {
    static_assert(std::is_base_of_v<C, T>, "a field of another class");
    if constexpr (std::is_same_v<M, std::string>) {
        if (f.asset != scenefields::AssetPath::None) {
            type.custom(f.name, assetPathField(f.member, f.asset));
            return;
        }
    }
    if constexpr (std::is_same_v<M, SharedText>) {
        // Only asset paths are shared texts so far.
        type.custom(f.name, assetPathField(f.member, f.asset));
    } else if constexpr (requires(M C::*m) { fieldFor(m); }) {
        type.custom(f.name, fieldFor(f.member));
    } else {
        type.field(f.name, f.member);
    }
}

template <class T, class C> void add(TypeBuilder<T>& type, const scenefields::Operation<C>& o) {
    static_assert(std::is_base_of_v<C, T>, "an operation of another class");
    type.operation(o.name, static_cast<void (T::*)()>(o.call));
}

template <class T, class S> void add(TypeBuilder<T>& type, const scenefields::Sibling<S>& s) {
    type.template needsSibling<S>(s.className);
}

template <class T> void add(TypeBuilder<T>& type, const scenefields::RequiredField& f) {
    type.needsField(f.name);
}

template <class T> void add(TypeBuilder<T>& type, const scenefields::Parameters& p) {
    type.custom(p.name, parametersField<T>());
}

template <class T> void add(TypeBuilder<T>& type, const scenefields::ClickBindings& b) {
    type.custom(b.name, clickBindingsField<T>());
}

template <class T>
void add(TypeBuilder<T>& type, const scenefields::SiblingClip& c, const char* className) {
    type.needs(fieldvalue::siblingClip(className, c.name));
}

} // namespace registration

// Registers T under the name its declaration gives it.
template <class T> void registerClass(ComponentRegistry& registry) {
    constexpr auto declaration = T::sceneFields();
    TypeBuilder<T> type = registry.add<T>(declaration.name);
    std::apply(
        [&](const auto&... entry) {
            (
                [&](const auto& e) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(e)>,
                                                 scenefields::SiblingClip>) {
                        registration::add(type, e, declaration.name);
                    } else {
                        registration::add(type, e);
                    }
                }(entry),
                ...);
        },
        declaration.entries);
}

template <class... T> void registerClasses(ComponentRegistry& registry, ComponentList<T...>) {
    (registerClass<T>(registry), ...);
}

} // namespace wb
