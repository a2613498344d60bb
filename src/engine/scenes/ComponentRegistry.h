#pragma once
// Maps the class names that scene files use to component types: how to make one, which fields
// scene data may set (and how to check and apply a value), and which operations a button may
// call. Checking is separate from applying, so a scene file is checked whole before anything
// of it is built.

#include "engine/World.h"
#include "engine/resources/StyleValues.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/services/Key.h"
#include "platform/services/ResourceStore.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace wb {

using Json = nlohmann::json;

class ComponentRegistry;

// What a field check may ask about the scene file being loaded.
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

// What applying a field may use while the scene is built.
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    virtual SceneObject* object(std::string_view path) const = 0;
    virtual ResourceStore& resources() const = 0;
    virtual const ComponentRegistry& registry() const = 0;
};

struct FieldType {
    // "" when `value` is acceptable, else what is wrong with it.
    std::function<std::string(const Json& value, const SceneCheck& scene)> check;
    std::function<void(Component& target, const Json& value, const SceneBuild& scene)> apply;
};

// What a component needs of the file around it (a sibling, a field that must be set). A scene
// that breaks one fails its load: a component that is built can rely on what it needs.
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

// Field value readers, one per C++ field type. Scene files write plain JSON values, and
// {"object": "Path"}, {"component": "Path"} or {"asset": "path"} for references.
namespace field {
std::string expect(const Json& v, bool (Json::*test)() const noexcept, const char* what);
std::string checkPath(const Json& v, const char* key, const SceneCheck& scene);
// A number that a float holds (JSON allows 1e300; converting it would be undefined).
std::string checkFloat(const Json& v);
// A whole number that an int holds.
std::string checkInt(const Json& v);
} // namespace field

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // `member` may belong to T or to one of its bases.
    template <class M, class C> TypeBuilder& field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        type_.fields[name] = makeField<M, C>(member);
        return *this;
    }
    TypeBuilder& custom(const std::string& name, FieldType f) {
        type_.fields[name] = std::move(f);
        return *this;
    }
    TypeBuilder& operation(const std::string& name, void (T::*op)()) {
        type_.operations[name] = [op](Component& c) { (static_cast<T&>(c).*op)(); };
        return *this;
    }
    // The object must also carry a component that is an S; `className` names it in messages.
    template <class S> TypeBuilder& needsSibling(const std::string& className) {
        const std::string self = type_.name;
        type_.requirements.push_back({[self, className](const Json&, std::string_view path,
                                                        const SceneCheck& scene)
                                          -> std::optional<Requirement::Unmet> {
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
                if (entry.contains("fields") && entry["fields"].contains(name)) {
                    return std::nullopt;
                }
                return Requirement::Unmet{self + "." + name, self + " needs this field set"};
            }});
        return *this;
    }
    TypeBuilder& needs(Requirement requirement) {
        type_.requirements.push_back(std::move(requirement));
        return *this;
    }

private:
    template <class M, class C> static FieldType makeField(M C::*member);
    ComponentType& type_;
};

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

// ---------------------------------------------------------------------------------------------

namespace field {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsAsset : std::false_type {};
template <class T> struct IsAsset<std::shared_ptr<const T>> : std::true_type { using Target = T; };

Vector2 toVector2(const Json& v);
Vector3 toVector3(const Json& v);
std::string checkVector(const Json& v, std::size_t n);
// A colour is [r, g, b] or [r, g, b, a], each 0..1 (alpha 1 when left out).
std::string checkColor(const Json& v);
Color toColor(const Json& v);
std::string checkKeys(const Json& v);
std::vector<Key> toKeys(const Json& v);

} // namespace field

template <class T> template <class M, class C> FieldType TypeBuilder<T>::makeField(M C::*member) {
    using namespace field;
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
    } else if constexpr (std::is_same_v<M, GuiColor>) {
        f.check = [](const Json& v, const SceneCheck&) -> std::string {
            GuiColor c;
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
    } else if constexpr (std::is_same_v<M, Color>) {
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
