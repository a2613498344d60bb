#pragma once
// The name of an animation parameter, looked up once: the first use on a state machine finds
// (or adds) the parameter, later uses go straight to it. A controller keeps one per name it
// writes every frame, for the state machine of its own object. The name must outlive the
// handle (a string literal does).

#include <string_view>

namespace wb {

class AnimationStateMachine;

class AnimationParameter {
public:
    explicit constexpr AnimationParameter(std::string_view name) : name_(name) {}
    std::string_view name() const { return name_; }

private:
    friend class AnimationStateMachine;
    std::string_view name_;
    const AnimationStateMachine* machine_ = nullptr; // where index_ was found
    int index_ = -1;
};

} // namespace wb
