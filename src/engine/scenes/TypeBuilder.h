#pragma once
// Declares what scene data may do with one component class T: its fields (read by the C++ type
// of the member), custom fields, button operations and requirements.

#include "engine/resources/StyleValues.h"
#include "engine/scenes/ComponentType.h"
#include "engine/scenes/FieldReaders.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/services/ResourceStore.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace wb {

template <class T> class TypeBuilder {
public:
    // Keeps a reference, so the ComponentType must outlive the builder. The stored functions
    // capture copies and not the builder, which can therefore be a temporary.
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // `member` may belong to T or to one of its bases.
    template <class M, class C> TypeBuilder& field(const std::string& name, M C::*member) {
        // C is deduced as the class that declares the member, which for an inherited one is the
        // base: &T::speed has type float Base::* when Base declares it. A member of an unrelated
        // class is refused here, since the cast to C& in apply would be invalid.
        static_assert(std::is_base_of_v<C, T>);
        type_.fields[name] = makeField<M, C>(member);
        return *this;
    }
    // Shares the table with field(), so a later entry of the same name replaces the earlier one.
    // Meant for types that makeField has no branch for, or values that need a check of their own.
    TypeBuilder& custom(const std::string& name, FieldType f) {
        type_.fields[name] = std::move(f);
        return *this;
    }
    // Only methods that take no arguments and return nothing fit. An inherited one converts to a
    // pointer into T by itself.
    TypeBuilder& operation(const std::string& name, void (T::*op)()) {
        type_.operations[name] = [op](Component& c) { (static_cast<T&>(c).*op)(); };
        return *this;
    }
    // The object must also carry a component that is an S; `className` names it in messages.
    template <class S> TypeBuilder& needsSibling(const std::string& className) {
        // Copied because the lambda outlives this call; the type's name must be set before
        // needsSibling is called.
        const std::string self = type_.name;
        type_.requirements.push_back({[self, className](const Json&, std::string_view path,
                                                        const SceneCheck& scene)
                                          -> std::optional<Requirement::Unmet> {
            // The dynamic_cast lets a class derived from S meet the requirement too.
            if (scene.objectHas(path, [](const Component& c) {
                    return dynamic_cast<const S*>(&c) != nullptr;
                })) {
                return std::nullopt;
            }
            return Requirement::Unmet{"type", self + " needs " + className + " on the same object"};
        }});
        return *this;
    }
    // Scene data must set the field `name` (a reference the component has no stand-in for).
    TypeBuilder& needsField(const std::string& name) {
        const std::string self = type_.name;
        type_.requirements.push_back(
            {[self, name](const Json& entry, std::string_view,
                          const SceneCheck&) -> std::optional<Requirement::Unmet> {
                // Only presence counts here; whether the value fits is for the field's own check.
                // "fields" is tested first because operator[] on a const Json must not be given a
                // missing key.
                if (entry.contains("fields") && entry["fields"].contains(name)) {
                    return std::nullopt;
                }
                return Requirement::Unmet{self + "." + name, self + " needs this field set"};
            }});
        return *this;
    }
    // Takes a requirement built elsewhere, such as the one fieldvalue::siblingClip returns.
    TypeBuilder& needs(Requirement requirement) {
        type_.requirements.push_back(std::move(requirement));
        return *this;
    }

private:
    template <class M, class C> static FieldType makeField(M C::*member);
    ComponentType& type_;
};

// ---------------------------------------------------------------------------------------------

template <class T> template <class M, class C> FieldType TypeBuilder<T>::makeField(M C::*member) {
    using namespace fieldvalue;
    FieldType f;
    if constexpr (std::is_same_v<M, bool>) {
        f.check = [](const Json& v, const SceneCheck&) {
            return expect(v, &Json::is_boolean, "true or false");
        };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            static_cast<C&>(c).*member = v.get<bool>();
        };
    } else if constexpr (std::is_same_v<M, int>) {
        f.check = [](const Json& v, const SceneCheck&) { return checkInt(v); };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            static_cast<C&>(c).*member = v.get<int>();
        };
    } else if constexpr (std::is_same_v<M, float>) {
        f.check = [](const Json& v, const SceneCheck&) { return checkFloat(v); };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            static_cast<C&>(c).*member = v.get<float>();
        };
    } else if constexpr (std::is_same_v<M, std::string>) {
        f.check = [](const Json& v, const SceneCheck&) {
            return expect(v, &Json::is_string, "a text");
        };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            static_cast<C&>(c).*member = v.get<std::string>();
        };
    } else if constexpr (std::is_same_v<M, Vector2>) {
        f.check = [](const Json& v, const SceneCheck&) { return checkVector(v, 2); };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            static_cast<C&>(c).*member = toVector2(v);
        };
    } else if constexpr (std::is_same_v<M, Vector3>) {
        f.check = [](const Json& v, const SceneCheck&) { return checkVector(v, 3); };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            static_cast<C&>(c).*member = toVector3(v);
        };
    } else if constexpr (std::is_same_v<M, SrgbColor>) {
        f.check = [](const Json& v, const SceneCheck&) -> std::string {
            SrgbColor c;
            return readColor(v, c) ? "" : "expected [r, g, b, a], each 0..1";
        };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            readColor(v, static_cast<C&>(c).*member);
        };
    } else if constexpr (std::is_same_v<M, TextAlignment>) {
        f.check = [](const Json& v, const SceneCheck&) -> std::string {
            TextAlignment a{};
            return readAlignment(v, a) ? "" : "expected an alignment such as \"MiddleCenter\"";
        };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            readAlignment(v, static_cast<C&>(c).*member);
        };
    } else if constexpr (std::is_same_v<M, LinearColor>) {
        f.check = [](const Json& v, const SceneCheck&) { return checkColor(v); };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            static_cast<C&>(c).*member = toColor(v);
        };
    } else if constexpr (std::is_same_v<M, std::vector<Key>>) {
        f.check = [](const Json& v, const SceneCheck&) { return checkKeys(v); };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            static_cast<C&>(c).*member = toKeys(v);
        };
    } else if constexpr (std::is_same_v<M, std::vector<float>> ||
                         std::is_same_v<M, std::vector<int>> ||
                         std::is_same_v<M, std::vector<std::string>>) {
        using E = typename M::value_type;
        f.check = [](const Json& v, const SceneCheck&) -> std::string {
            if (!v.is_array()) {
                return "expected a list";
            }
            for (const Json& e : v) {
                bool ok = std::is_same_v<E, std::string> ? e.is_string()
                          : std::is_same_v<E, int>       ? checkInt(e).empty()
                                                         : checkFloat(e).empty();
                if (!ok) {
                    return "unexpected list element " + e.dump();
                }
            }
            return "";
        };
        f.apply = [member](Component& c, const Json& v, const SceneBuild&) {
            static_cast<C&>(c).*member = v.get<M>();
        };
    } else if constexpr (std::is_same_v<M, Ref<SceneObject>>) {
        f.check = [](const Json& v, const SceneCheck& s) { return checkPath(v, "object", s); };
        f.apply = [member](Component& c, const Json& v, const SceneBuild& s) {
            static_cast<C&>(c).*member = s.object(v.at("object").get<std::string>())->ref();
        };
    } else if constexpr (IsRef<M>::value) {
        using Target = typename IsRef<M>::Target;
        f.check = [](const Json& v, const SceneCheck& s) -> std::string {
            std::string e = checkPath(v, "component", s);
            if (!e.empty()) {
                return e;
            }
            std::string path = v.at("component").get<std::string>();
            if (!s.objectHas(path, [](const Component& c) {
                    return dynamic_cast<const Target*>(&c) != nullptr;
                })) {
                return "object \"" + path + "\" has no component of the field's type";
            }
            return "";
        };
        f.apply = [member](Component& c, const Json& v, const SceneBuild& s) {
            SceneObject* o = s.object(v.at("component").get<std::string>());
            static_cast<C&>(c).*member = o->getRef<Target>();
        };
    } else if constexpr (IsAsset<M>::value &&
                         std::is_base_of_v<Asset, typename IsAsset<M>::Target>) {
        using Target = typename IsAsset<M>::Target;
        f.check = [](const Json& v, const SceneCheck& s) -> std::string {
            if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string()) {
                return "expected {\"asset\": \"path\"}";
            }
            if (!s.resources().load<Target>(v["asset"].get<std::string>())) {
                return "no asset of the field's kind at \"" + v["asset"].get<std::string>() + "\"";
            }
            return "";
        };
        f.apply = [member](Component& c, const Json& v, const SceneBuild& s) {
            static_cast<C&>(c).*member = s.resources().load<Target>(v["asset"].get<std::string>());
        };
    } else {
        static_assert(sizeof(M) == 0, "no scene-data reader for this field type; use custom()");
    }
    return f;
}

} // namespace wb
