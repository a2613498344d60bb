/*
 * Handles the scene values that need more than a plain conversion: asset paths, clip lists, named
 * enum values, integer parameters, button bindings and the clip a component expects from its
 * sibling. Checks run while a scene is prepared and return an empty string or a message. The
 * converters and the binding walk read the same JSON later, without testing it again, so they
 * depend on their check having passed. Bindings and clip requirements also consult the surrounding
 * scene, through SceneCheck while checking and SceneBuild while applying.
 */
#include "engine/scenes/SpecialFields.h"

#include "engine/animation/AnimationController.h"
#include "engine/resources/ModelAsset.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/FieldReaders.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <utility>

namespace wb::fieldvalue {

namespace {

using scenefields::AssetPath;

// What a missing or misspelt path is called in messages, with its article.
struct AssetKindName {
    const char* article;
    const char* name;
};

// The words fit into the messages of checkAssetPath. None and values outside the enum leave the
// switch and get the general "an asset".
AssetKindName nameOf(AssetPath kind) {
    switch (kind) {
    case AssetPath::Model:
        return {"a", "model"};
    case AssetPath::Texture:
        return {"a", "texture"};
    case AssetPath::Sound:
        return {"a", "sound"};
    case AssetPath::AnimationController:
        return {"an", "animation controller"};
    case AssetPath::None:
        break;
    }
    return {"an", "asset"};
}

// Existence is decided by loading the asset as the type that belongs to its kind, so a path passes
// only if that load yields something. With kind None nothing is loaded and the answer is false.
bool assetThere(ResourceStore& resources, const std::string& path, AssetPath kind) {
    switch (kind) {
    case AssetPath::Model:
        return resources.load<ModelAsset>(path) != nullptr;
    case AssetPath::Texture:
        return resources.load<Texture2D>(path) != nullptr;
    case AssetPath::Sound:
        return resources.load<SoundClip>(path) != nullptr;
    case AssetPath::AnimationController:
        return resources.load<AnimationController>(path) != nullptr;
    case AssetPath::None:
        break;
    }
    return false;
}

// "openurl.ButtonNoNPA" → the class and the operation.
std::pair<std::string, std::string> splitCall(const std::string& call) {
    std::size_t dot = call.find('.');
    // Cuts at the first dot: "A.b.c" gives "A" and "b.c". Without a dot, substr takes the whole
    // text as the class and the operation is empty.
    return {call.substr(0, dot), dot == std::string::npos ? std::string() : call.substr(dot + 1)};
}

} // namespace

std::string checkAssetPath(const Json& v, const SceneCheck& scene, AssetPath kind) {
    const AssetKindName kindName = nameOf(kind);
    // The type test comes first because get_ref throws on a value that is not a string.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
        return std::string("expected the asset path of ") + kindName.article + " " + kindName.name;
    }
    if (!assetThere(scene.resources(), v.get<std::string>(), kind)) {
        return std::string("no ") + kindName.name + " \"" + v.get<std::string>() +
               "\" in the assets";
    }
    return "";
}

std::string checkClipList(const Json& v) {
    if (!v.is_array()) {
        return "expected a list of clips";
    }
    for (const Json& c : v) {
        // The name is proved before the other keys are looked at, since the messages below quote
        // it.
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
            return "every clip needs a name";
        }
        for (auto& [key, value] : c.items()) {
            if (key == "name") {
                continue;
            }
            if (key != "length" && key != "speed") {
                return "clip \"" + c["name"].get<std::string>() + "\": unknown field \"" + key +
                       "\"";
            }
            if (std::string e = checkFloat(value); !e.empty()) {
                return "clip \"" + c["name"].get<std::string>() + "\", \"" + key + "\": " + e;
            }
        }
    }
    return "";
}

std::vector<ClipState> toClipList(const Json& v) {
    std::vector<ClipState> clips;
    for (const Json& clip : v) {
        // Length and speed fall back to 1 separately: {"name": "Run", "speed": 2} becomes length 1
        // and speed 2.
        clips.push_back({clip["name"].get<std::string>(), clip.value("length", 1.0f),
                         clip.value("speed", 1.0f)});
    }
    return clips;
}

// One lookup can serve both checking and applying: nullptr means the value is not a known name,
// otherwise the pointer leads into a static table and stays valid after the call. Matching is
// case-sensitive.
const LightKind* toLightKind(const Json& v) {
    static const std::pair<const char*, LightKind> kinds[] = {
        {"directional", LightKind::Directional},
        {"spot", LightKind::Spot},
        {"point", LightKind::Point},
        {"ambient", LightKind::Ambient}};
    if (v.is_string()) {
        for (const auto& [name, kind] : kinds) {
            if (v.get_ref<const std::string&>() == name) {
                return &kind;
            }
        }
    }
    return nullptr;
}

// Works like toLightKind, with a signed axis as the text: "+X" is found, while "X" and "+x" give
// nullptr.
const RampRise* toRampRise(const Json& v) {
    static const std::pair<const char*, RampRise> sides[] = {{"+X", RampRise::PlusX},
                                                             {"-X", RampRise::MinusX},
                                                             {"+Z", RampRise::PlusZ},
                                                             {"-Z", RampRise::MinusZ}};
    if (v.is_string()) {
        for (const auto& [name, side] : sides) {
            if (v.get_ref<const std::string&>() == name) {
                return &side;
            }
        }
    }
    return nullptr;
}

std::string checkParameters(const Json& v) {
    if (!v.is_object()) {
        return "expected an object of integer parameters";
    }
    for (auto& [name, value] : v.items()) {
        // The message from checkInt is replaced by one naming the parameter; 2.5 and 3000000000
        // are both refused.
        if (!checkInt(value).empty()) {
            return "parameter \"" + name + "\" must be a whole number";
        }
    }
    return "";
}

std::string checkClickBindings(const Json& v, const SceneCheck& scene) {
    if (!v.is_array()) {
        return "expected a list of {\"object\": ..., \"call\": \"Class.Operation\"}";
    }
    for (const Json& b : v) {
        // Passing this also proves that the binding is a JSON object with a string under "object",
        // which the lines below rely on.
        if (std::string e = checkPath(b, "object", scene); !e.empty()) {
            return e;
        }
        if (!b.contains("call") || !b["call"].is_string()) {
            return "every binding needs \"call\": \"Class.Operation\"";
        }
        auto [cls, op] = splitCall(b["call"].get<std::string>());
        const ComponentType* type = scene.registry().find(cls);
        if (type == nullptr || type->operations.find(op) == type->operations.end()) {
            return "unknown operation \"" + b["call"].get<std::string>() + "\"";
        }
        auto classes = scene.classesOf(b["object"].get<std::string>());
        // The object must declare this very class name; a component of a derived class does not
        // satisfy the check.
        if (std::find(classes.begin(), classes.end(), cls) == classes.end()) {
            return "object \"" + b["object"].get<std::string>() + "\" has no " + cls;
        }
    }
    return "";
}

// Calls bind once for each binding with the component, the operation's name and its function.
// Class, object and operation are used without null tests because checkClickBindings found all
// three, and the target exists because SceneLoader applies fields after the whole tree is created.
void forEachClickBinding(const Json& v, const SceneBuild& scene, const ClickTarget& bind) {
    for (const Json& b : v) {
        auto [cls, op] = splitCall(b["call"].get<std::string>());
        const ComponentType* type = scene.registry().find(cls);
        SceneObject* target = scene.object(b["object"].get<std::string>());
        for (Component& candidate : target->components()) {
            if (type->isInstance(candidate)) {
                bind(candidate.ref<Component>(), op, type->operations.find(op)->second);
                // Stops at the first component that is of the class or derives from it, so one
                // binding gives one call even when the object carries several.
                break;
            }
        }
    }
}

// Makes a requirement that the clip named by a component's field is listed in the ClipPlayer entry
// on the same object. The names are captured by value because the returned function outlives this
// call.
Requirement siblingClip(const std::string& className, const std::string& fieldName) {
    return {[className, fieldName](const Json& entry, std::string_view path,
                                   const SceneCheck& scene) -> std::optional<Requirement::Unmet> {
        // Stays empty when the field is left out, which then fails as unmet unless a clip with an
        // empty name is listed.
        std::string clip;
        if (entry.contains("fields") && entry["fields"].contains(fieldName)) {
            clip = entry["fields"][fieldName].get<std::string>();
        }
        // This is the first ClipPlayer entry on the object; clips of a second one are not
        // considered.
        const Json* player = scene.componentEntry(path, "ClipPlayer");
        if (player != nullptr && player->contains("fields") &&
            (*player)["fields"].contains("clips")) {
            for (const Json& c : (*player)["fields"]["clips"]) {
                if (c["name"].get<std::string>() == clip) {
                    return std::nullopt;
                }
            }
        }
        // Reached when there is no player, no clip list or no match. The place is given as
        // "Class.field", which checkObject puts into its message.
        return Requirement::Unmet{className + "." + fieldName,
                                  "the ClipPlayer of this object has no clip \"" + clip + "\""};
    }};
}

} // namespace wb::fieldvalue
