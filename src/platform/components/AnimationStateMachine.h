#pragma once
// Plays an object's animations from a state-machine asset, driven by named integer parameters.
// Headless, it keeps the parameters; a renderer picks states from them.

#include "platform/components/AnimationParameter.h"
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
    // The same through a handle: after its first use on this machine, no name is compared.
    // The first use is kept out of line so that the every-frame path inlines into the caller.
    void setInteger(AnimationParameter& p, int value) {
        if (p.machine_ != this || static_cast<std::size_t>(p.index_) >= params_.size())
            [[unlikely]] {
            resolve(p, value);
        }
        params_[static_cast<std::size_t>(p.index_)].second = value;
    }
    int integer(AnimationParameter& p) const {
        if (p.machine_ != this || static_cast<std::size_t>(p.index_) >= params_.size()) {
            const int at = find(p.name_);
            if (at < 0) {
                return 0; // not there yet: looked up again next time
            }
            p.index_ = at;
            p.machine_ = this;
        }
        return params_[static_cast<std::size_t>(p.index_)].second;
    }
    const std::vector<std::pair<std::string, int>>& parameters() const { return params_; }

private:
    // Points the handle at its parameter on this machine, adding the parameter with `value` when
    // it is not there yet.
    [[gnu::noinline]] void resolve(AnimationParameter& p, int value) {
        p.index_ = find(p.name_);
        if (p.index_ < 0) {
            params_.emplace_back(std::string(p.name_), value);
            p.index_ = static_cast<int>(params_.size()) - 1;
        }
        p.machine_ = this;
    }

    // Parameters are only ever added, so an index found once stays right.
    int find(std::string_view name) const {
        for (std::size_t i = 0; i < params_.size(); ++i) {
            if (params_[i].first == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Declared parameters come first from scene data; a handful per controller, so a flat list.
    std::vector<std::pair<std::string, int>> params_;
};

} // namespace wb
