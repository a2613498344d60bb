#pragma once
// Plays an object's animations from a controller asset (`controller`, "animation/Wolf"), driven
// by named integer parameters. The engine advances the machine once per frame, after every
// component's per-frame step, headless too: so the state it shows (`stateName`, `stateTime`) is
// the same whether or not a picture is drawn. Poses are sampled only for drawn frames, from
// `playhead()`.

#include "platform/components/AnimationDriver.h"
#include "platform/components/AnimationParameter.h"
#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/core/SharedText.h"
#include "platform/memory/SmallBlockPool.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wb {

// What a machine plays at the end of the frame, written by the engine: the state and its time,
// and the clips to pose from (indices into the model's clips; -1 for none). During a cross-fade
// `fromClip` plays on under the new clip, which weighs `weight` (0..1).
struct AnimationPlayhead {
    const std::string* state = nullptr; // the controller's name of the state
    float time = 0;                     // seconds into the state's clip
    int clip = -1;
    int fromClip = -1;
    float fromTime = 0;
    float weight = 1;
};

class AnimationStateMachine : public Component {
    // First, so that it fills the room the component's flags leave in their word.
    std::uint32_t driverSlot_ = AnimationDriver::kNoSlot;

public:
    ~AnimationStateMachine() override;
    // Joins the runtime's animation step.
    void onCreate() override;

    // The controller asset's path, without extension ("animation/Wolf" for
    // animation/Wolf.controller.json). Empty: the machine keeps parameters and plays nothing.
    // Every machine of a crowd names the same one: kept once (SharedText).
    SharedText controller;

    // The current state's name ("" before the first frame or without a controller) and seconds
    // into its clip.
    std::string_view stateName() const {
        return playhead_.state ? std::string_view(*playhead_.state) : std::string_view();
    }
    float stateTime() const { return playhead_.time; }
    const AnimationPlayhead& playhead() const { return playhead_; }
    // For the engine, which advances the machine.
    void showPlayhead(const AnimationPlayhead& p) { playhead_ = p; }
    // For the engine: whether a parameter's value changed (or one was added) since the last
    // call. A creature writes the same codes frame after frame; the step tries the transitions
    // again only when one of them changed.
    bool takeParameterChange() {
        const bool changed = parametersChanged_ != 0;
        parametersChanged_ = 0;
        return changed;
    }

    void setInteger(std::string_view name, int value) {
        for (Parameter& p : params()) {
            if (*p.name == name) {
                write(p, value);
                return;
            }
        }
        addParameter({AnimationParameter::entryFor(name), value});
    }
    // The parameter's value, 0 when it was never set.
    int integer(std::string_view name) const {
        for (const Parameter& p : params()) {
            if (*p.name == name) {
                return p.value;
            }
        }
        return 0;
    }
    // The same through a handle: no text compared, only the name's entry.
    void setInteger(const AnimationParameter& handle, int value) {
        const std::string* key = handle.key();
        for (Parameter& p : params()) {
            if (p.name == key) {
                write(p, value);
                return;
            }
        }
        addParameter({key, value});
    }
    int integer(const AnimationParameter& handle) const { return integer(handle.key()); }
    // By the name's entry (AnimationParameter::entryFor).
    int integer(const std::string* key) const {
        for (const Parameter& p : params()) {
            if (p.name == key) {
                return p.value;
            }
        }
        return 0;
    }
    // Names and values in the order the parameters were first set (scene data declares first).
    std::vector<std::pair<std::string, int>> parameters() const {
        std::vector<std::pair<std::string, int>> all;
        all.reserve(count_);
        for (const Parameter& p : params()) {
            all.emplace_back(*p.name, p.value);
        }
        return all;
    }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<AnimationStateMachine>("AnimationStateMachine", parameterMap("parameters"),
                                              field("controller",
                                                    &AnimationStateMachine::controller,
                                                    AssetPath::AnimationController));
    }

private:
    struct Parameter {
        const std::string* name; // the name's entry (AnimationParameter::entryFor)
        int value;
    };
    std::span<Parameter> params() { return {params_, count_}; }
    std::span<const Parameter> params() const { return {params_, count_}; }
    void write(Parameter& p, int value) {
        if (p.value != value) {
            p.value = value;
            parametersChanged_ = 1;
        }
    }
    void addParameter(Parameter p) {
        if (count_ == capacity_) {
            grow();
        }
        params_[count_++] = p;
        parametersChanged_ = 1;
    }
    void grow();
    // A handful per controller, in one array: the first two (a creature's "moving" and
    // "battle") in the machine itself; past them all move to a block of the pool.
    static constexpr std::uint16_t kInline = 2;
    std::uint16_t count_ = 0;
    static constexpr std::uint16_t kMaxCapacity = 0x7fff;
    // The change flag takes capacity's top bit: the machine keeps its size.
    std::uint16_t capacity_ : 15 = kInline;
    std::uint16_t parametersChanged_ : 1 = 0;
    Parameter* params_ = inline_;
    Parameter inline_[kInline] = {};
    AnimationPlayhead playhead_;
    friend class AnimationDriver;
};

inline std::uint32_t AnimationDriver::slotOf(const AnimationStateMachine& machine) {
    return machine.driverSlot_;
}
inline void AnimationDriver::setSlot(AnimationStateMachine& machine, std::uint32_t slot) {
    machine.driverSlot_ = slot;
}

} // namespace wb
