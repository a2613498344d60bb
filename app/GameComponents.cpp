#include "app/GameComponents.h"

#include "creature/Ape_beast_ctrl.h"
#include "creature/LookAtCam.h"
#include "creature/Wolf_ctrl.h"
#include "creature/animSpeed.h"
#include "creature/flashLight.h"
#include "creature/footsteps.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "engine/scenes/SceneLink.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/Camera.h"
#include "platform/components/ClipPlayer.h"
#include "platform/components/LightSource.h"
#include "platform/components/SoundSource.h"
#include "region/CountryData.h"

namespace wb {

namespace {

// {"battle": 0, "moving": 0}: the initial values of an animation controller's parameters.
FieldType animationParameters() {
    return {[](const Json& v, const SceneCheck&) -> std::string {
                if (!v.is_object()) {
                    return "expected an object of integer parameters";
                }
                for (auto& [name, value] : v.items()) {
                    if (!value.is_number_integer()) {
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

void registerEngineComponents(ComponentRegistry& r) {
    r.add<GroundPlane>("GroundPlane");
    r.add<BoxCollider>("BoxCollider")
        .field("size", &BoxCollider::size)
        .field("center", &BoxCollider::center);
    r.add<CapsuleMover>("CharacterMover")
        .field("radius", &CapsuleMover::radius)
        .field("height", &CapsuleMover::height)
        .field("skinWidth", &CapsuleMover::skinWidth);
    r.add<AnimationStateMachine>("AnimationController").custom("parameters", animationParameters());
    r.add<ClipPlayer>("ClipPlayer").custom("clips", clipList());
    r.add<SoundSource>("AudioSource")
        .field("clip", &SoundSource::clip)
        .field("clipLength", &SoundSource::clipLength);
    r.add<LightSource>("Light")
        .field("intensity", &LightSource::intensity)
        .field("range", &LightSource::range);
    r.add<Camera>("Camera").field("main", &Camera::main).field("fieldOfView", &Camera::fieldOfView);
    r.add<SceneLink>("SceneLink")
        .field("scene", &SceneLink::scene)
        .field("keys", &SceneLink::keys)
        .operation("Load", &SceneLink::Load);
}

void registerCreatureComponents(ComponentRegistry& r) {
    r.add<Wolf_ctrl>("Wolf_ctrl")
        .field("speed", &Wolf_ctrl::speed)
        .field("runSpeed", &Wolf_ctrl::runSpeed)
        .field("turnSpeed", &Wolf_ctrl::turnSpeed)
        .field("gravity", &Wolf_ctrl::gravity);
    r.add<Ape_beast_ctrl>("Ape_beast_ctrl")
        .field("speed", &Ape_beast_ctrl::speed)
        .field("runSpeed", &Ape_beast_ctrl::runSpeed)
        .field("turnSpeed", &Ape_beast_ctrl::turnSpeed)
        .field("gravity", &Ape_beast_ctrl::gravity)
        .field("jump_power", &Ape_beast_ctrl::jump_power);
    r.add<animSpeed>("animSpeed").field("s", &animSpeed::s).field("clipName", &animSpeed::clipName);
    r.add<flashLight>("flashLight");
    r.add<footsteps>("footsteps").field("a", &footsteps::a);
    r.add<LookAtCam>("LookAtCam").field("v", &LookAtCam::v);
}

void registerRegionComponents(ComponentRegistry& r) {
    r.add<CountryData>("CountryData");
}

} // namespace

void registerGameComponents(ComponentRegistry& registry) {
    registerEngineComponents(registry);
    registerCreatureComponents(registry);
    registerRegionComponents(registry);
}

} // namespace wb
