#pragma once
// Where one animation state machine is in its controller: the state and its clip time, and the
// state it fades from. `advance` is the machine's whole frame; it allocates nothing and reads no
// clock of its own, so the same inputs give the same states on every run, headless or drawn.
//
// One frame: the transitions are tried (AnimationControllerReader describes the rules); if none
// is taken, the state's clip time moves on by `frameTime` x the state's speed, wrapping in a
// looping state and, at the end of one that does not loop, going to its exit state (where the
// transitions are tried once more). Events whose times the clip passes are reported, and a
// state entered starts at time 0, so its events at 0 fire with the next frame's advance.
//
// A state with a stride (ControllerState::strideSpeed) plays at the rate the ground speed asks:
// the creature's forward ground speed over the stride, kept within [kMinStrideRate,
// kMaxStrideRate] (a creature walking into a wall still steps, one far too fast for its clip
// does not blur), negative while it moves backwards; so its planted feet stay where they are
// while the body passes over them. Events are reported for a clip played forwards.

#include "engine/animation/AnimationController.h"
#include "platform/components/AnimationStateMachine.h"

#include <cmath>

namespace wb {

class StateMachinePlayback {
public:
    // Called with each event's name as the clip passes it.
    struct EventListener {
        virtual void event(const ControllerEvent& e) = 0;

    protected:
        ~EventListener() = default;
    };

    static constexpr float kMinStrideRate = 0.25f;
    static constexpr float kMaxStrideRate = 4.0f;

    void begin(const AnimationController& controller);
    // The object's forward ground speed (world units per second, negative backwards) in its last
    // move, for the states with a stride; 0 until set.
    void setGroundSpeed(float forwardSpeed) { groundSpeed_ = forwardSpeed; }
    // Clip seconds per second of game time in state `s` now.
    float rateOf(const ControllerState& s) const {
        if (!(s.strideSpeed > 0)) {
            return s.speed;
        }
        const float rate = std::fabs(groundSpeed_) / s.strideSpeed;
        const float within = rate < kMinStrideRate
                                 ? kMinStrideRate
                                 : (rate > kMaxStrideRate ? kMaxStrideRate : rate);
        return s.speed * (groundSpeed_ < 0 ? -within : within);
    }
    // `grounded`: whether the object's mover touched the ground in its last move (true when it
    // has no mover). Returns whether the machine is settled: the transitions were tried from the
    // state it is in now, grounded, and none was taken. With `settled` true (the last advance
    // returned true, it is grounded again and no parameter changed since) they are not tried
    // again: with the same state, parameters and ground they would take none again.
    bool advance(const AnimationController& controller, const AnimationStateMachine& parameters,
                 bool grounded, float frameTime, EventListener* listener, bool settled = false);
    AnimationPlayhead playhead(const AnimationController& controller) const;
    // The frame of a machine that is settled and grounded (as `advance` would be told), when
    // all it does is move a looping state's clip time on within the clip, with no fade going on
    // and no event to report (`reportsEvents`: a listener hears this machine): done as `advance`
    // does it, and true. False, with nothing changed, in every other case, which `advance` takes.
    // Most frames of a crowd are such frames, and the playhead then changes only in its time.
    bool advanceWithinLoop(const AnimationController& controller, float frameTime,
                           bool reportsEvents) {
        if (state_ < 0 || from_ >= 0) {
            return false;
        }
        const ControllerState& s = controller.states[static_cast<std::size_t>(state_)];
        const float t = time_ + frameTime * rateOf(s);
        if (!s.loop || !(t >= 0.0f && t < s.length) || (reportsEvents && !s.events.empty())) {
            return false;
        }
        airborne_ = 0.0f;
        time_ = t;
        return true;
    }

    int state() const { return state_; }
    float time() const { return time_; }

private:
    // The first transition that may be taken from the current state, or none.
    const ControllerTransition* findTransition(const AnimationController& c,
                                               const AnimationStateMachine& p, bool grounded) const;
    void enter(int state, float fade);

    int state_ = -1;
    float time_ = 0;
    int from_ = -1; // the state faded from, while a fade lasts
    float fromTime_ = 0;
    float fade_ = 0;         // seconds into the fade
    float fadeDuration_ = 0; // 0: no fade
    float airborne_ = 0;     // seconds the mover has been off the ground
    float groundSpeed_ = 0;
};

} // namespace wb
