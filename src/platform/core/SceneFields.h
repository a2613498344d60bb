#pragma once
// What scene files may do with a component class, declared beside the class's defaults: the
// name they give it (the class's own), the fields they may set (name → member), the operations
// a button may call, and what the class needs on its object. A class declares
//
//     static constexpr auto sceneFields() {
//         using namespace scenefields;
//         return declare<Wolf_ctrl>("Wolf_ctrl", field("speed", &Wolf_ctrl::speed),
//                                   needsSibling<CharacterMover>("CapsuleMover"));
//     }
//
// and its folder's ComponentList names it. Nothing here knows the file format: the engine's
// scene loader reads the declarations (engine/scenes/ClassRegistration.h) and reads each field
// by its member's C++ type.

#include <tuple>

namespace wb {

// The component classes of one folder that scene files may name.
template <class... T> struct ComponentList {};

namespace scenefields {

// A text field that names a packaged asset: the scene does not load when it is missing.
enum class AssetPath { None, Model, Texture, Sound, AnimationController };

template <class C, class M> struct Field {
    const char* name;
    M C::*member;
    AssetPath asset;
};
template <class C> struct Operation {
    const char* name;
    void (C::*call)();
};
// The object must also carry a component that is an S; `className` names it in messages.
template <class S> struct Sibling { const char* className; };
// Scene data must set this field (a reference the component has no stand-in for).
struct RequiredField {
    const char* name;
};
// {"battle": 0}: whole-number parameters, handed to the class's setInteger(name, value).
struct Parameters {
    const char* name;
};
// [{"object": "Consent", "call": "openurl.ButtonNoNPA"}]: handed to the class's
// addClickBinding(target, operation, call).
struct ClickBindings {
    const char* name;
};
// The text field `name` names a clip that the object's ClipPlayer declares.
struct SiblingClip {
    const char* name;
};

template <class T, class... E> struct Declaration {
    const char* name;
    std::tuple<E...> entries;
};

template <class T, class... E> constexpr Declaration<T, E...> declare(const char* name, E... e) {
    return {name, {e...}};
}
// `member` may belong to the class or to one of its bases.
template <class C, class M>
constexpr Field<C, M> field(const char* name, M C::*member, AssetPath asset = AssetPath::None) {
    return {name, member, asset};
}
template <class C> constexpr Operation<C> operation(const char* name, void (C::*call)()) {
    return {name, call};
}
template <class S> constexpr Sibling<S> needsSibling(const char* className) {
    return {className};
}
constexpr RequiredField needsField(const char* name) {
    return {name};
}
constexpr Parameters parameterMap(const char* name) {
    return {name};
}
constexpr ClickBindings clickList(const char* name) {
    return {name};
}
constexpr SiblingClip namesSiblingClip(const char* name) {
    return {name};
}

} // namespace scenefields
} // namespace wb
