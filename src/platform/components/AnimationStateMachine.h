#pragma once
// Plays an object's animations from a state-machine asset, driven by named integer parameters.
// Headless, it keeps the parameters; a renderer picks states from them.

#include "platform/components/AnimationParameter.h"
#include "platform/core/Component.h"
#include "platform/memory/PoolAllocator.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wb {

class AnimationStateMachine : public Component {
public:
    void setInteger(std::string_view name, int value) {
        for (Parameter& p : params_) {
            if (*p.name == name) {
                p.value = value;
                return;
            }
        }
        params_.push_back({AnimationParameter::entryFor(name), value});
    }
    // The parameter's value, 0 when it was never set.
    int integer(std::string_view name) const {
        for (const Parameter& p : params_) {
            if (*p.name == name) {
                return p.value;
            }
        }
        return 0;
    }
    // The same through a handle: no text compared, only the name's entry.
    void setInteger(const AnimationParameter& handle, int value) {
        const std::string* key = handle.key();
        for (Parameter& p : params_) {
            if (p.name == key) {
                p.value = value;
                return;
            }
        }
        params_.push_back({key, value});
    }
    int integer(const AnimationParameter& handle) const {
        const std::string* key = handle.key();
        for (const Parameter& p : params_) {
            if (p.name == key) {
                return p.value;
            }
        }
        return 0;
    }
    // Names and values in the order the parameters were first set (scene data declares first).
    std::vector<std::pair<std::string, int>> parameters() const {
        std::vector<std::pair<std::string, int>> all;
        all.reserve(params_.size());
        for (const Parameter& p : params_) {
            all.emplace_back(*p.name, p.value);
        }
        return all;
    }

private:
    struct Parameter {
        const std::string* name; // the name's entry (AnimationParameter::entryFor)
        int value;
    };
    // A handful per controller: a flat list, in the pool next to the other machines' lists.
    std::vector<Parameter, PoolAllocator<Parameter>> params_;
};

} // namespace wb
