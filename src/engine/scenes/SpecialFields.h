#pragma once
// The readers of fields whose scene data is more than one plain value, or names something the
// file must be checked against: clip lists, light kinds, ramp sides, asset paths, click
// bindings, style holders, animation parameters, and the clip a sibling player must declare.
// The class registration (ClassRegistration.h) picks them by the member's C++ type, or by the
// entry a class declares (platform/core/SceneFields.h). A type of its own gets a reader through
// a `fieldFor(M C::*)` overload, found beside the type (TouchControlsFields.h).

#include "engine/physics/RampCollider.h"
#include "engine/scenes/FieldType.h"
#include "engine/scenes/Requirement.h"
#include "platform/components/ClipPlayer.h"
#include "platform/components/LightSource.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneFields.h"
#include "platform/services/ResourceStore.h"
#include "platform/services/SoundClip.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

namespace fieldvalue {

// "models/Wolf": the path of a packaged asset of the given kind, which must be there.
std::string checkAssetPath(const Json& v, const SceneCheck& scene, scenefields::AssetPath kind);

// [{"name": "walk", "length": 1.2, "speed": 1}]
std::string checkClipList(const Json& v);
std::vector<ClipState> toClipList(const Json& v);

// "directional", "spot", "point" or "ambient"; nullptr for anything else.
const LightKind* toLightKind(const Json& v);
// "+X", "-X", "+Z" or "-Z"; nullptr for anything else.
const RampRise* toRampRise(const Json& v);

// {"battle": 0, "moving": 0}
std::string checkParameters(const Json& v);

// [{"object": "Consent", "call": "openurl.ButtonNoNPA"}]: every object in the file, every
// operation one of its components' classes declares.
std::string checkClickBindings(const Json& v, const SceneCheck& scene);
using ClickTarget = std::function<void(Ref<Component> target, std::string operation,
                                       const std::function<void(Component&)>& call)>;
void forEachClickBinding(const Json& v, const SceneBuild& scene, const ClickTarget& bind);

// animSpeed's clip must be one that the object's ClipPlayer declares.
Requirement siblingClip(const std::string& className, const std::string& fieldName);

} // namespace fieldvalue

// --- Readers by member type, found by the registration through these overloads

template <class C> FieldType fieldFor(LightKind C::*member) {
    return {[](const Json& v, const SceneCheck&) -> std::string {
                return fieldvalue::toLightKind(v)
                           ? ""
                           : "expected \"directional\", \"spot\", \"point\" or \"ambient\"";
            },
            [member](Component& c, const Json& v, const SceneBuild&) {
                static_cast<C&>(c).*member = *fieldvalue::toLightKind(v);
            }};
}

template <class C> FieldType fieldFor(RampRise C::*member) {
    return {[](const Json& v, const SceneCheck&) -> std::string {
                return fieldvalue::toRampRise(v) ? "" : "expected \"+X\", \"-X\", \"+Z\" or \"-Z\"";
            },
            [member](Component& c, const Json& v, const SceneBuild&) {
                static_cast<C&>(c).*member = *fieldvalue::toRampRise(v);
            }};
}

template <class C> FieldType fieldFor(std::vector<ClipState> C::*member) {
    return {[](const Json& v, const SceneCheck&) { return fieldvalue::checkClipList(v); },
            [member](Component& c, const Json& v, const SceneBuild&) {
                auto& clips = static_cast<C&>(c).*member;
                for (ClipState& clip : fieldvalue::toClipList(v)) {
                    clips.push_back(std::move(clip));
                }
            }};
}

// {"asset": "100percent/LabelStyle"}: a holder that its class loads from the resource store
// (a GUI style).
template <class C, class H>
requires requires(ResourceStore& r) {
    H::load(r, std::string_view());
}
FieldType fieldFor(std::shared_ptr<const H> C::*member) {
    return {[](const Json& v, const SceneCheck& scene) -> std::string {
                if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string()) {
                    return "expected {\"asset\": \"path\"}";
                }
                if (!H::load(scene.resources(), v["asset"].get<std::string>())) {
                    return "no style at \"" + v["asset"].get<std::string>() + "\"";
                }
                return "";
            },
            [member](Component& c, const Json& v, const SceneBuild& scene) {
                static_cast<C&>(c).*member =
                    H::load(scene.resources(), v["asset"].get<std::string>());
            }};
}

// --- Readers by declared entry

// For a member that holds a text: a std::string, or a SharedText.
template <class C, class Text>
FieldType assetPathField(Text C::*member, scenefields::AssetPath kind) {
    return {[kind](const Json& v, const SceneCheck& scene) {
                return fieldvalue::checkAssetPath(v, scene, kind);
            },
            [member, kind](Component& c, const Json& v, const SceneBuild& scene) {
                C& target = static_cast<C&>(c);
                target.*member = v.get<std::string>();
                (void)kind; // read only for classes with a clip; clang flags the others' capture
                // A sound source is handed its clip as it is read.
                if constexpr (requires { target.setClip(std::shared_ptr<const SoundClip>()); }) {
                    if (kind == scenefields::AssetPath::Sound) {
                        target.setClip(scene.resources().template load<SoundClip>(target.*member));
                    }
                } else {
                    (void)kind; // other classes' asset paths are only read
                }
            }};
}

template <class C> FieldType parametersField() {
    return {[](const Json& v, const SceneCheck&) { return fieldvalue::checkParameters(v); },
            [](Component& c, const Json& v, const SceneBuild&) {
                for (auto& [name, value] : v.items()) {
                    static_cast<C&>(c).setInteger(name, value.template get<int>());
                }
            }};
}

template <class C> FieldType clickBindingsField() {
    return {[](const Json& v, const SceneCheck& scene) {
                return fieldvalue::checkClickBindings(v, scene);
            },
            [](Component& c, const Json& v, const SceneBuild& scene) {
                fieldvalue::forEachClickBinding(v, scene,
                                                [&c](Ref<Component> target, std::string operation,
                                                     const std::function<void(Component&)>& call) {
                                                    static_cast<C&>(c).addClickBinding(
                                                        std::move(target), std::move(operation),
                                                        call);
                                                });
            }};
}

} // namespace wb
