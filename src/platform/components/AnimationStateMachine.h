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

#include <bit>
#include <cstddef>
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
    // First, so that they fill the room the component's flags leave in their word.
    std::uint8_t parametersChanged_ : 1 = 0;
    std::uint8_t playing_ : 1 = 0; // driverWord_ names the driver's record
    std::uint16_t count_ = 0;      // of parameters
    // Where the animation step keeps the machine (AnimationDriver): its place in the step's
    // list while it does not play, the 32-bit name of the step's record of it while it does.
    std::uint32_t driverWord_ = AnimationDriver::kNoSlot;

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
        return playhead().state ? std::string_view(*playhead().state) : std::string_view();
    }
    float stateTime() const { return playhead().time; }
    // Kept by the engine while the machine plays (a machine that plays nothing holds none):
    // the rest pose's otherwise.
    const AnimationPlayhead& playhead() const { return playing_ ? *playingHead() : kRest; }
    // For the engine, which advances the machine: what it shows until its next advance (nothing
    // on a machine that does not play).
    void showPlayhead(const AnimationPlayhead& p) {
        if (playing_) {
            *playingHead() = p;
        }
    }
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
            if (AnimationParameter::nameOf(p.key) == name) {
                write(p, value);
                return;
            }
        }
        addParameter({AnimationParameter::keyFor(name), value});
    }
    // The parameter's value, 0 when it was never set.
    int integer(std::string_view name) const {
        for (const Parameter& p : params()) {
            if (AnimationParameter::nameOf(p.key) == name) {
                return p.value;
            }
        }
        return 0;
    }
    // The same through a handle: no text compared, only the name's key.
    // A creature's two parameters lie in the machine's own slots, which are searched with the
    // key the handle already knows; any other case (a handle not yet looked up, more
    // parameters, a new one) goes the longer way.
    void setInteger(const AnimationParameter& handle, int value) {
        if (Parameter* p = findOwn(handle.knownKey())) [[likely]] {
            write(*p, value);
            return;
        }
        const std::uint32_t key = handle.key();
        if (Parameter* p = find(key)) {
            write(*p, value);
        } else {
            addParameter({key, value});
        }
    }
    int integer(const AnimationParameter& handle) const { return integerByKey(handle.key()); }
    // By the name's key (AnimationParameter::keyFor).
    int integerByKey(std::uint32_t key) const {
        if (key >= AnimationParameter::kMaxNames) {
            return 0; // no name's key (an empty slot holds one of these)
        }
        const Parameter* p = const_cast<AnimationStateMachine*>(this)->find(key);
        return p != nullptr ? p->value : 0;
    }
    // Names and values in the order the parameters were first set (scene data declares first).
    std::vector<std::pair<std::string, int>> parameters() const {
        std::vector<std::pair<std::string, int>> all;
        all.reserve(count_);
        for (const Parameter& p : params()) {
            all.emplace_back(AnimationParameter::nameOf(p.key), p.value);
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
        std::uint32_t key; // the name's key (AnimationParameter::keyFor)
        int value;
    };
    // The parameters lie in the machine while they are at most kInline, in a block of their own
    // once there are more (they never become fewer), as many as the next power of two holds.
    bool inlineParams() const { return count_ <= kInline; }
    static std::size_t capacityFor(std::uint16_t count) {
        return count <= kInline ? kInline : std::bit_ceil(std::size_t{count});
    }
    Parameter* heapParams() const { return static_cast<Parameter*>(SmallBlockPool::at(block())); }
    Parameter* paramData() { return inlineParams() ? own_ : heapParams(); }
    const Parameter* paramData() const { return inlineParams() ? own_ : heapParams(); }
    std::span<Parameter> params() { return {paramData(), count_}; }
    std::span<const Parameter> params() const { return {paramData(), count_}; }
    // Every frame's search, by key: the machine's own two compared in place. Their keys hold
    // kEmptySlot while they are empty and once the parameters have moved to a block, and no
    // name has that key, so the search asks for the count only when neither of them matched.
    Parameter* findOwn(std::uint32_t key) {
        if (own_[0].key == key) {
            return &own_[0];
        }
        if (own_[1].key == key) {
            return &own_[1];
        }
        return nullptr;
    }
    Parameter* find(std::uint32_t key) {
        if (Parameter* p = findOwn(key)) {
            return p;
        }
        return inlineParams() ? nullptr : findInBlock(key);
    }
    Parameter* findInBlock(std::uint32_t key) const {
        for (Parameter *p = heapParams(), *end = p + count_; p != end; ++p) {
            if (p->key == key) {
                return p;
            }
        }
        return nullptr;
    }
    AnimationPlayhead* playingHead() const {
        return static_cast<AnimationPlayhead*>(SmallBlockPool::at(driverWord_));
    }
    void write(Parameter& p, int value) {
        if (p.value != value) {
            p.value = value;
            parametersChanged_ = 1;
        }
    }
    void addParameter(Parameter p) {
        if (count_ == capacityFor(count_)) {
            grow();
        }
        // The third goes to the block grow() just made.
        (count_ < kInline ? own_ : heapParams())[count_++] = p;
        parametersChanged_ = 1;
    }
    void grow();
    static inline const AnimationPlayhead kRest;
    // A handful per controller, in one array: the first two (a creature's "moving" and
    // "battle") in the machine itself. Once they outgrow it, all of them lie in a block of the
    // pool, the machine's own two keys go back to kEmptySlot, and the first one's value holds
    // the block's name.
    static constexpr std::uint16_t kInline = 2;
    static constexpr std::size_t kMaxParameters = 0x8000;
    // The key of an own slot that holds no parameter: neither a name's key nor the key a
    // handle knows before it is looked up (kNoKey).
    static constexpr std::uint32_t kEmptySlot = AnimationParameter::kNoKey - 1;
    static_assert(kEmptySlot >= AnimationParameter::kMaxNames);
    Parameter own_[kInline] = {{kEmptySlot, 0}, {kEmptySlot, 0}};
    BlockRef block() const { return static_cast<BlockRef>(own_[0].value); }
    void setBlock(BlockRef ref) {
        own_[0] = {kEmptySlot, static_cast<int>(ref)};
        own_[1] = {kEmptySlot, 0};
    }
    friend class AnimationDriver;
};

inline std::uint32_t AnimationDriver::placeOf(const AnimationStateMachine& machine) {
    return machine.playing_ ? kNoSlot : machine.driverWord_;
}
inline void AnimationDriver::setPlace(AnimationStateMachine& machine, std::uint32_t slot) {
    machine.playing_ = 0;
    machine.driverWord_ = slot;
}
inline AnimationPlayhead* AnimationDriver::playheadOf(const AnimationStateMachine& machine) {
    return machine.playing_ ? machine.playingHead() : nullptr;
}
inline void AnimationDriver::setPlayhead(AnimationStateMachine& machine,
                                         AnimationPlayhead* playhead) {
    machine.playing_ = playhead != nullptr;
    machine.driverWord_ = playhead != nullptr ? SmallBlockPool::refOf(playhead) : kNoSlot;
}

} // namespace wb
