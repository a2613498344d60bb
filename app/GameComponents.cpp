#include "app/GameComponents.h"

#include "app/TouchControlsFields.h"

#include <algorithm>

#include "ads/LoadAds.h"
#include "ads/MyAdRequests.h"
#include "ads/MyGoogleAdmobManager.h"
#include "ads/showint.h"
#include "creature/Ape_beast_ctrl.h"
#include "creature/LookAtCam.h"
#include "creature/NameTag.h"
#include "creature/Wolf_ctrl.h"
#include "creature/animSpeed.h"
#include "creature/flashLight.h"
#include "creature/footsteps.h"
#include "engine/animation/AnimationController.h"
#include "engine/camera/FollowCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/RampCollider.h"
#include "engine/resources/ModelAsset.h"
#include "engine/scenes/SceneLink.h"
#include "menu/InputNavigator.h"
#include "menu/NameField.h"
#include "menu/RadialLayout.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/Camera.h"
#include "platform/components/CharacterMover.h"
#include "platform/components/ClipPlayer.h"
#include "platform/components/LightSource.h"
#include "platform/components/Model.h"
#include "platform/components/SoundSource.h"
#include "platform/services/SoundClip.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextField.h"
#include "region/CountryData.h"
#include "region/CountryDetection.h"
#include "region/DisplayCountry.h"
#include "region/PlaceLocatorOnGlobe.h"
#include "region/openurl.h"
#include "screen_gui/LoadingIndicator.h"
#include "screen_gui/ScreenCtrl.h"
#include "screen_gui/SingleGUIStyle.h"

namespace wb {

namespace {

// {"battle": 0, "moving": 0}: the initial values of an animation controller's parameters.
FieldType animationParameters() {
    return {[](const Json& v, const SceneCheck&) -> std::string {
                if (!v.is_object()) {
                    return "expected an object of integer parameters";
                }
                for (auto& [name, value] : v.items()) {
                    if (!field::checkInt(value).empty()) {
                        return "parameter \"" + name + "\" must be a whole number";
                    }
                }
                return "";
            },
            [](Component& c, const Json& v, const SceneBuild&) {
                for (auto& [name, value] : v.items()) {
                    static_cast<AnimationStateMachine&>(c).setInteger(name, value.get<int>());
                }
            }};
}

// "animation/Wolf": the controller asset a state machine plays (animation/Wolf.controller.json).
// The scene does not load when it is missing or does not read.
FieldType controllerPath() {
    return {[](const Json& v, const SceneCheck& scene) -> std::string {
                if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
                    return "expected the asset path of an animation controller";
                }
                if (!scene.resources().load<AnimationController>(v.get<std::string>())) {
                    return "no animation controller \"" + v.get<std::string>() + "\" in the assets";
                }
                return "";
            },
            [](Component& c, const Json& v, const SceneBuild&) {
                static_cast<AnimationStateMachine&>(c).controller = v.get<std::string>();
            }};
}

// [{"name": "walk", "length": 1.2, "speed": 1}]: the clips of a clip player.
FieldType clipList() {
    return {[](const Json& v, const SceneCheck&) -> std::string {
                if (!v.is_array()) {
                    return "expected a list of clips";
                }
                for (const Json& c : v) {
                    if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
                        return "every clip needs a name";
                    }
                    for (auto& [key, value] : c.items()) {
                        if (key == "name") {
                            continue;
                        }
                        if (key != "length" && key != "speed") {
                            return "clip \"" + c["name"].get<std::string>() +
                                   "\": unknown field \"" + key + "\"";
                        }
                        if (std::string e = field::checkFloat(value); !e.empty()) {
                            return "clip \"" + c["name"].get<std::string>() + "\", \"" + key +
                                   "\": " + e;
                        }
                    }
                }
                return "";
            },
            [](Component& c, const Json& v, const SceneBuild&) {
                auto& player = static_cast<ClipPlayer&>(c);
                for (const Json& clip : v) {
                    player.clips.push_back({clip["name"].get<std::string>(),
                                            clip.value("length", 1.0f), clip.value("speed", 1.0f)});
                }
            }};
}

// "directional", "spot", "point" or "ambient": what kind of light a light is.
FieldType lightKind() {
    static const std::pair<const char*, LightKind> kinds[] = {
        {"directional", LightKind::Directional},
        {"spot", LightKind::Spot},
        {"point", LightKind::Point},
        {"ambient", LightKind::Ambient}};
    auto find = [](const Json& v) -> const LightKind* {
        if (v.is_string()) {
            for (const auto& [name, kind] : kinds) {
                if (v.get_ref<const std::string&>() == name) {
                    return &kind;
                }
            }
        }
        return nullptr;
    };
    return {[find](const Json& v, const SceneCheck&) -> std::string {
                return find(v) ? ""
                               : "expected \"directional\", \"spot\", \"point\" or \"ambient\"";
            },
            [find](Component& c, const Json& v, const SceneBuild&) {
                static_cast<LightSource&>(c).kind = *find(v);
            }};
}

// "models/Wolf": a packaged model (or, with `T` = Texture2D, a texture) by asset path. The
// scene does not load when the asset is missing.
template <class T> FieldType assetPath(const char* kind) {
    return {[kind](const Json& v, const SceneCheck& scene) -> std::string {
                if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
                    return std::string("expected the asset path of a ") + kind;
                }
                if (!scene.resources().load<T>(v.get<std::string>())) {
                    return std::string("no ") + kind + " \"" + v.get<std::string>() +
                           "\" in the assets";
                }
                return "";
            },
            [](Component& c, const Json& v, const SceneBuild&) {
                if constexpr (std::is_same_v<T, ModelAsset>) {
                    static_cast<Model&>(c).model = v.get<std::string>();
                } else {
                    static_cast<Model&>(c).texture = v.get<std::string>();
                }
            }};
}

// "sounds/footstep": a sound source's clip by asset path; the scene does not load without it.
FieldType soundClip() {
    return {[](const Json& v, const SceneCheck& scene) -> std::string {
                if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
                    return "expected the asset path of a sound";
                }
                if (!scene.resources().load<SoundClip>(v.get<std::string>())) {
                    return "no sound \"" + v.get<std::string>() + "\" in the assets";
                }
                return "";
            },
            [](Component& c, const Json& v, const SceneBuild& scene) {
                auto& source = static_cast<SoundSource&>(c);
                source.clip = v.get<std::string>();
                source.setClip(scene.resources().load<SoundClip>(source.clip));
            }};
}

// "+X", "-X", "+Z" or "-Z": the side where a ramp reaches its full height.
FieldType rampRise() {
    static const std::pair<const char*, RampRise> sides[] = {{"+X", RampRise::PlusX},
                                                             {"-X", RampRise::MinusX},
                                                             {"+Z", RampRise::PlusZ},
                                                             {"-Z", RampRise::MinusZ}};
    auto find = [](const Json& v) -> const RampRise* {
        if (v.is_string()) {
            for (const auto& [name, side] : sides) {
                if (v.get_ref<const std::string&>() == name) {
                    return &side;
                }
            }
        }
        return nullptr;
    };
    return {[find](const Json& v, const SceneCheck&) -> std::string {
                return find(v) ? "" : "expected \"+X\", \"-X\", \"+Z\" or \"-Z\"";
            },
            [find](Component& c, const Json& v, const SceneBuild&) {
                static_cast<RampCollider&>(c).rise = *find(v);
            }};
}

void registerEngineComponents(ComponentRegistry& r) {
    r.add<GroundPlane>("GroundPlane");
    r.add<BoxCollider>("BoxCollider")
        .field("size", &BoxCollider::size)
        .field("center", &BoxCollider::center);
    r.add<RampCollider>("RampCollider")
        .field("size", &RampCollider::size)
        .field("center", &RampCollider::center)
        .custom("rises", rampRise());
    r.add<CapsuleMover>("CapsuleMover")
        .field("radius", &CapsuleMover::radius)
        .field("height", &CapsuleMover::height)
        .field("skinWidth", &CapsuleMover::skinWidth);
    r.add<AnimationStateMachine>("AnimationStateMachine")
        .custom("parameters", animationParameters())
        .custom("controller", controllerPath());
    r.add<ClipPlayer>("ClipPlayer").custom("clips", clipList());
    r.add<SoundSource>("SoundSource")
        .custom("clip", soundClip())
        .field("volume", &SoundSource::volume)
        .field("fullVolumeDistance", &SoundSource::fullVolumeDistance)
        .needsField("clip");
    r.add<LightSource>("LightSource")
        .custom("kind", lightKind())
        .field("color", &LightSource::color)
        .field("intensity", &LightSource::intensity)
        .field("range", &LightSource::range)
        .field("spotAngle", &LightSource::spotAngle)
        .field("spotSoftness", &LightSource::spotSoftness);
    r.add<Camera>("Camera")
        .field("main", &Camera::main)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background);
    r.add<Model>("Model")
        .custom("model", assetPath<ModelAsset>("model"))
        .custom("texture", assetPath<Texture2D>("texture"))
        .field("tint", &Model::tint)
        .field("lit", &Model::lit);
    r.add<FollowCamera>("FollowCamera")
        .field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("smoothing", &FollowCamera::smoothing);
    r.add<SceneLink>("SceneLink")
        .field("scene", &SceneLink::scene)
        .field("keys", &SceneLink::keys)
        .operation("Load", &SceneLink::Load);
}

// animSpeed's clip must be one that the object's ClipPlayer declares.
Requirement clipOfSiblingPlayer() {
    return {[](const Json& entry, std::string_view path,
               const SceneCheck& scene) -> std::optional<Requirement::Unmet> {
        std::string clip;
        if (entry.contains("fields") && entry["fields"].contains("clipName")) {
            clip = entry["fields"]["clipName"].get<std::string>();
        }
        const Json* player = scene.componentEntry(path, "ClipPlayer");
        if (player != nullptr && player->contains("fields") &&
            (*player)["fields"].contains("clips")) {
            for (const Json& c : (*player)["fields"]["clips"]) {
                if (c["name"].get<std::string>() == clip) {
                    return std::nullopt;
                }
            }
        }
        return Requirement::Unmet{"animSpeed.clipName",
                                  "the ClipPlayer of this object has no clip \"" + clip + "\""};
    }};
}

void registerCreatureComponents(ComponentRegistry& r) {
    r.add<Wolf_ctrl>("Wolf_ctrl")
        .field("speed", &Wolf_ctrl::speed)
        .field("runSpeed", &Wolf_ctrl::runSpeed)
        .field("turnSpeed", &Wolf_ctrl::turnSpeed)
        .field("gravity", &Wolf_ctrl::gravity)
        .needsSibling<AnimationStateMachine>("AnimationStateMachine")
        .needsSibling<CharacterMover>("CapsuleMover");
    r.add<Ape_beast_ctrl>("Ape_beast_ctrl")
        .field("speed", &Ape_beast_ctrl::speed)
        .field("runSpeed", &Ape_beast_ctrl::runSpeed)
        .field("turnSpeed", &Ape_beast_ctrl::turnSpeed)
        .field("gravity", &Ape_beast_ctrl::gravity)
        .field("jump_power", &Ape_beast_ctrl::jump_power)
        .needsSibling<AnimationStateMachine>("AnimationStateMachine")
        .needsSibling<CharacterMover>("CapsuleMover");
    r.add<animSpeed>("animSpeed")
        .field("s", &animSpeed::s)
        .field("clipName", &animSpeed::clipName)
        .needsSibling<ClipPlayer>("ClipPlayer")
        .needs(clipOfSiblingPlayer());
    r.add<flashLight>("flashLight");
    r.add<footsteps>("footsteps")
        .field("a", &footsteps::a)
        .needsSibling<CharacterMover>("CapsuleMover")
        .needsField("a");
    r.add<LookAtCam>("LookAtCam").field("v", &LookAtCam::v);
    r.add<NameTag>("NameTag")
        .field("preference", &NameTag::preference)
        .field("textHeight", &NameTag::textHeight)
        .field("color", &NameTag::color);
}

// [{"object": "Consent", "call": "openurl.ButtonNoNPA"}]: what a button calls when clicked.
FieldType clickBindings() {
    auto split = [](const std::string& call) {
        std::size_t dot = call.find('.');
        return std::make_pair(call.substr(0, dot),
                              dot == std::string::npos ? std::string() : call.substr(dot + 1));
    };
    return {[split](const Json& v, const SceneCheck& scene) -> std::string {
                if (!v.is_array()) {
                    return "expected a list of {\"object\": ..., \"call\": \"Class.Operation\"}";
                }
                for (const Json& b : v) {
                    if (std::string e = field::checkPath(b, "object", scene); !e.empty()) {
                        return e;
                    }
                    if (!b.contains("call") || !b["call"].is_string()) {
                        return "every binding needs \"call\": \"Class.Operation\"";
                    }
                    auto [cls, op] = split(b["call"].get<std::string>());
                    const ComponentType* type = scene.registry().find(cls);
                    if (type == nullptr || type->operations.find(op) == type->operations.end()) {
                        return "unknown operation \"" + b["call"].get<std::string>() + "\"";
                    }
                    auto classes = scene.classesOf(b["object"].get<std::string>());
                    if (std::find(classes.begin(), classes.end(), cls) == classes.end()) {
                        return "object \"" + b["object"].get<std::string>() + "\" has no " + cls;
                    }
                }
                return "";
            },
            [split](Component& c, const Json& v, const SceneBuild& scene) {
                for (const Json& b : v) {
                    auto [cls, op] = split(b["call"].get<std::string>());
                    const ComponentType* type = scene.registry().find(cls);
                    SceneObject* target = scene.object(b["object"].get<std::string>());
                    for (Component& candidate : target->components()) {
                        if (type->isInstance(candidate)) {
                            static_cast<UiButton&>(c).addClickBinding(
                                candidate.ref<Component>(), op, type->operations.find(op)->second);
                            break;
                        }
                    }
                }
            }};
}

// {"asset": "100percent/LabelStyle"}: a style holder from the resource store.
template <class T> FieldType styleField(std::shared_ptr<const SingleGUIStyle> T::*member) {
    return {[](const Json& v, const SceneCheck& scene) -> std::string {
                if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string()) {
                    return "expected {\"asset\": \"path\"}";
                }
                if (!SingleGUIStyle::load(scene.resources(), v["asset"].get<std::string>())) {
                    return "no style at \"" + v["asset"].get<std::string>() + "\"";
                }
                return "";
            },
            [member](Component& c, const Json& v, const SceneBuild& scene) {
                static_cast<T&>(c).*member =
                    SingleGUIStyle::load(scene.resources(), v["asset"].get<std::string>());
            }};
}

void registerUiComponents(ComponentRegistry& r) {
    r.add<UiRect>("UiRect")
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("size", &UiRect::size);
    r.add<UiImage>("UiImage").field("color", &UiImage::color).field("texture", &UiImage::texture);
    r.add<UiText>("UiText")
        .field("text", &UiText::text)
        .field("font", &UiText::font)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .field("alignment", &UiText::alignment)
        .field("wrap", &UiText::wrap);
    r.add<UiEventSystem>("UiEventSystem").field("firstSelected", &UiEventSystem::firstSelected);
    r.add<UiButton>("UiButton")
        .field("selectOnDown", &UiButton::selectOnDown)
        .field("interactable", &UiButton::interactable)
        .custom("onClick", clickBindings());
    r.add<UiTextField>("UiTextField")
        .field("selectOnDown", &UiTextField::selectOnDown)
        .field("interactable", &UiTextField::interactable)
        .field("text", &UiTextField::text);
    r.add<NameField>("NameField").field("preference", &NameField::preference);
    r.add<InputNavigator>("InputNavigator")
        .field("NavigationKeys", &InputNavigator::NavigationKeys);
    r.add<RadialLayout>("RadialLayout")
        .field("fDistance", &RadialLayout::fDistance)
        .field("MinAngle", &RadialLayout::MinAngle)
        .field("MaxAngle", &RadialLayout::MaxAngle)
        .field("StartAngle", &RadialLayout::StartAngle);
}

void registerScreenGuiComponents(ComponentRegistry& r) {
    r.add<ScreenCtrl>("ScreenCtrl")
        .field("dpi", &ScreenCtrl::dpi)
        .field("screenWidth", &ScreenCtrl::screenWidth)
        .field("resourcePath", &ScreenCtrl::resourcePath)
        .field("scaleFactor", &ScreenCtrl::scaleFactor)
        .field("currentLevel", &ScreenCtrl::currentLevel)
        .field("centerMatrixOnScreen", &ScreenCtrl::centerMatrixOnScreen)
        .field("matrixAngle", &ScreenCtrl::matrixAngle)
        .field("matrixCenter", &ScreenCtrl::matrixCenter)
        .field("matrixCenterOffset", &ScreenCtrl::matrixCenterOffset)
        .field("matrixScale", &ScreenCtrl::matrixScale)
        .field("showDebugInfo", &ScreenCtrl::showDebugInfo);
    r.add<LoadingIndicator>("LoadingIndicator")
        .field("on", &LoadingIndicator::on)
        .field("speedFactor", &LoadingIndicator::speedFactor)
        .field("loadingIndicatorTex", &LoadingIndicator::loadingIndicatorTex);
}

void registerRegionComponents(ComponentRegistry& r) {
    r.add<CountryData>("CountryData");
    r.add<CountryDetection>("CountryDetection")
        .field("countryData", &CountryDetection::countryData)
        .field("autoStart", &CountryDetection::autoStart)
        .field("saveCountryCode", &CountryDetection::saveCountryCode)
        .field("flagPath", &CountryDetection::flagPath)
        .field("flagDimensions", &CountryDetection::flagDimensions)
        .field("GDPRPanel", &CountryDetection::GDPRPanel)
        .operation("LocateNow", &CountryDetection::LocateNow);
    r.add<DisplayCountry>("DisplayCountry")
        .field("countryDetection", &DisplayCountry::countryDetection)
        .custom("labelStyle", styleField(&DisplayCountry::labelStyle))
        .custom("inputfieldStyle", styleField(&DisplayCountry::inputfieldStyle))
        .field("loadingIndicator", &DisplayCountry::loadingIndicator)
        .field("vignette", &DisplayCountry::vignette)
        .field("offset", &DisplayCountry::offset);
    r.add<PlaceLocatorOnGlobe>("PlaceLocatorOnGlobe")
        .field("countryDetection", &PlaceLocatorOnGlobe::countryDetection)
        .field("updateAutomatically", &PlaceLocatorOnGlobe::updateAutomatically)
        .field("smoothMovement", &PlaceLocatorOnGlobe::smoothMovement);
    r.add<openurl>("openurl")
        .operation("ButtonYesNPA", &openurl::ButtonYesNPA)
        .operation("ButtonNoNPA", &openurl::ButtonNoNPA)
        .operation("ButtonLater", &openurl::ButtonLater)
        .operation("OpenURLNow", &openurl::OpenURLNow)
        .operation("OpenPaidApp", &openurl::OpenPaidApp);
}

void registerAdComponents(ComponentRegistry& r) {
    r.add<MyGoogleAdmobManager>("MyGoogleAdmobManager")
        .operation("RequestInterstitial", &MyGoogleAdmobManager::RequestInterstitial)
        .operation("ShowInterstitial", &MyGoogleAdmobManager::ShowInterstitial);
    r.add<LoadAds>("LoadAds");
    r.add<MyAdRequests>("MyAdRequests");
    r.add<showint>("showint");
}

} // namespace

void registerGameComponents(ComponentRegistry& registry) {
    registerEngineComponents(registry);
    registerTouchControls(registry);
    registerCreatureComponents(registry);
    registerUiComponents(registry);
    registerScreenGuiComponents(registry);
    registerRegionComponents(registry);
    registerAdComponents(registry);
}

} // namespace wb
