#include "engine/animation/StateMachinePlayback.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

bool holds(const ControllerCondition& c, int v) {
    switch (c.op) {
    case CompareOp::Equal:
        return v == c.value;
    case CompareOp::NotEqual:
        return v != c.value;
    case CompareOp::Less:
        return v < c.value;
    case CompareOp::LessEqual:
        return v <= c.value;
    case CompareOp::Greater:
        return v > c.value;
    case CompareOp::GreaterEqual:
        return v >= c.value;
    }
    return false;
}

// The clip time after `dt` more at `rate`: wrapped in a looping state (either way), held at the
// end otherwise.
float moved(const ControllerState& s, float time, float dt, float rate) {
    const float t = time + dt * rate;
    if (s.loop) {
        // Within the clip the remainder is the time itself: most frames need no division.
        if (t >= 0.0f && t < s.length) {
            return t;
        }
        if (!(s.length > 0)) {
            return 0.0f;
        }
        const float wrapped = std::fmod(t, s.length);
        return wrapped < 0.0f ? std::min(wrapped + s.length, std::nextafter(s.length, 0.0f))
                              : wrapped;
    }
    return std::min(t, s.length);
}

} // namespace

void StateMachinePlayback::begin(const AnimationController& controller) {
    state_ = controller.start;
    time_ = 0;
    from_ = -1;
    fade_ = fadeDuration_ = 0;
    airborne_ = 0;
}

void StateMachinePlayback::enter(int state, float fade) {
    // A switch during a fade fades from the state left now (the one that weighed most).
    from_ = state_;
    fromTime_ = time_;
    state_ = state;
    time_ = 0;
    fade_ = 0;
    fadeDuration_ = fade;
}

const ControllerTransition* StateMachinePlayback::findTransition(const AnimationController& c,
                                                                 const AnimationStateMachine& p,
                                                                 bool grounded) const {
    const ControllerState& current = c.states[static_cast<std::size_t>(state_)];
    for (const ControllerTransition& t : c.transitions) {
        if (t.to == state_) {
            continue;
        }
        if (t.fromAny) {
            if (!current.interruptible) {
                continue;
            }
        } else if (std::find(t.from.begin(), t.from.end(), state_) == t.from.end()) {
            continue;
        }
        if (t.grounded == 1 && !grounded) {
            continue;
        }
        if (t.grounded == 0 && (grounded || airborne_ < t.airborneFor)) {
            continue;
        }
        bool all = true;
        for (const ControllerCondition& cond : t.when) {
            if (!holds(cond, p.integerByKey(cond.parameter))) {
                all = false;
                break;
            }
        }
        if (all) {
            return &t;
        }
    }
    return nullptr;
}

bool StateMachinePlayback::advance(const AnimationController& c,
                                   const AnimationStateMachine& parameters, bool grounded,
                                   float frameTime, EventListener* listener, bool settled) {
    if (state_ < 0) {
        begin(c);
        settled = false;
    }
    airborne_ = grounded ? 0.0f : airborne_ + frameTime;
    if (from_ >= 0) {
        fade_ += frameTime;
        const ControllerState& from = c.states[static_cast<std::size_t>(from_)];
        fromTime_ = moved(from, fromTime_, frameTime, rateOf(from));
        if (fade_ >= fadeDuration_) {
            from_ = -1;
        }
    }
    // Off the ground the answer moves with the time spent there, so it is asked every frame.
    if (!settled || !grounded) {
        if (const ControllerTransition* t = findTransition(c, parameters, grounded)) {
            enter(t->to, t->fade);
            return false;
        }
    }
    const ControllerState& s = c.states[static_cast<std::size_t>(state_)];
    const float before = time_;
    const float rate = rateOf(s);
    const float raw = time_ + frameTime * rate;
    if (listener != nullptr && !s.events.empty() && rate > 0.0f) {
        // Events in [before, raw), wrapping through the clip's end in a looping state.
        for (const ControllerEvent& e : s.events) {
            const bool passed = s.loop && raw >= s.length
                                    ? e.time >= before || e.time < raw - s.length
                                    : e.time >= before && e.time < raw;
            if (passed) {
                listener->event(e);
            }
        }
    }
    time_ = moved(s, before, frameTime, rate);
    if (!s.loop && raw >= s.length) {
        // The transitions are tried from the exit state, and the fade goes from the finished
        // clip straight to where they lead.
        const int finished = state_;
        state_ = s.exit;
        int target = s.exit;
        if (const ControllerTransition* t = findTransition(c, parameters, grounded)) {
            target = t->to;
        }
        state_ = finished;
        enter(target, s.exitFade);
        return false;
    }
    return grounded;
}

AnimationPlayhead StateMachinePlayback::playhead(const AnimationController& c) const {
    AnimationPlayhead p;
    if (state_ < 0) {
        return p;
    }
    const ControllerState& s = c.states[static_cast<std::size_t>(state_)];
    p.state = &s.name;
    p.time = time_;
    p.clip = s.clip;
    if (from_ >= 0 && fadeDuration_ > 0) {
        p.fromClip = c.states[static_cast<std::size_t>(from_)].clip;
        p.fromTime = fromTime_;
        p.weight = std::min(1.0f, fade_ / fadeDuration_);
    }
    return p;
}

} // namespace wb
