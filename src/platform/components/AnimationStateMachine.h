#pragma once
// Plays an object's animations from a state-machine asset, driven by named integer parameters.
// Headless, it keeps the parameters; a renderer picks states from them.

#include "platform/core/Component.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wb {

class AnimationStateMachine : public Component {
public:
    void setInteger(std::string_view name, int value) {
        for (auto& p : params_) {
            if (p.first == name) {
                p.second = value;
                return;
            }
        }
        params_.emplace_back(std::string(name), value);
    }
    // The parameter's value, 0 when it was never set.
    int integer(std::string_view name) const {
        for (auto& p : params_) {
            if (p.first == name) {
                return p.second;
            }
        }
        return 0;
    }
    const std::vector<std::pair<std::string, int>>& parameters() const { return params_; }

private:
    // Declared parameters come first from scene data; a handful per controller, so a flat list.
    std::vector<std::pair<std::string, int>> params_;
};

} // namespace wb
