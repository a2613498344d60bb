#pragma once
// A creature's animation controller asset ("animation/Wolf" from animation/Wolf.controller.json),
// read by AnimationControllerReader (which documents the file): states that play the clips of
// one model, and the transitions between them on the machine's integer parameters. Clip indices
// and lengths are resolved against the model when the asset is read, so a state never names a
// clip its model lacks.

#include "engine/resources/ModelAsset.h"
#include "platform/components/AnimationParameter.h"
#include "platform/services/ResourceStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wb {

struct ControllerEvent {
    float time = 0; // seconds into the clip
    std::string name;
    // An attack's hit: how far it reaches (metres). 0 for an event that is no hit (a sound).
    float reach = 0;
};

struct ControllerState {
    std::string name;
    int clip = 0;     // index into the model's clips
    float length = 0; // the clip's duration, seconds
    float speed = 1;  // clip seconds per second of game time
    // A locomotion clip's stride: the forward ground speed (world units per second) at which its
    // planted feet keep still when it plays at `speed`. Such a state plays at `speed` times the
    // measured ground speed over this (within StateMachinePlayback's limits), backwards while
    // the creature moves backwards. 0: it plays at `speed` whatever the ground does.
    float strideSpeed = 0;
    bool loop = true;
    // A transition from any state may leave this one before its clip ends.
    bool interruptible = true;
    int exit = 0; // the state a clip that does not loop goes to at its end
    float exitFade = 0.15f;
    std::vector<ControllerEvent> events; // by time
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct ControllerCondition {
    std::uint32_t parameter =
        AnimationParameter::kNoKey; // the name's key (AnimationParameter::keyFor)
    CompareOp op = CompareOp::Equal;
    int value = 0;
};

struct ControllerTransition {
    bool fromAny = false;
    std::vector<int> from; // the states it leaves, when not from any
    int to = 0;
    std::vector<ControllerCondition> when; // all must hold
    // On the object's character mover: 1 only while it is grounded, 0 only once it has been off
    // the ground for `airborneFor` seconds, -1 either way.
    int grounded = -1;
    float airborneFor = 0;
    float fade = 0.15f; // cross-fade seconds
};

class AnimationController : public Asset {
public:
    std::string modelPath;
    std::shared_ptr<const ModelAsset> model;
    int start = 0;
    std::vector<ControllerState> states;
    std::vector<ControllerTransition> transitions; // tried in this order
    // Some state has a stride: its machines need their ground speed every frame.
    bool hasStrides = false;

    int findState(std::string_view name) const {
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

} // namespace wb
