#include "hunt/Prey.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rounding.h"
#include "platform/services/Audio.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

const AnimationParameter kStateParameter{"state"};

// The yaw (degrees, 0 along +Z, positive to the right) of a horizontal direction.
float yawOf(Vector3 d) {
    return std::atan2(d.x, d.z) * kRadToDeg;
}

Vector3 alongYaw(float yaw) {
    const float r = yaw * kDegToRad;
    return {std::sin(r), 0, std::cos(r)};
}

// The signed way from `from` to `to`, in (-180, 180].
float turnBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}

// A mover that made less than this share of the asked move is held up by something.
constexpr float kBlockedShare = 0.5f;
// Held up this long, the prey takes a way round.
constexpr float kBlockedTime = 0.08f;

} // namespace

void Prey::onStart() {
    mover_ = sibling<CharacterMover>();
    const auto& children = transform().children();
    body_ =
        children.empty() ? nullptr : children[0]->object().getComponent<AnimationStateMachine>();
    if (mover_ == nullptr) {
        runtime().log().warning("Prey on \"" + object().name() +
                                "\": no CharacterMover; turned off");
        setEnabled(false);
        return;
    }
    steps_.reseed(static_cast<std::uint32_t>(seed));
    heading_ = transform().localEulerAngles().y;
    wanderYaw_ = heading_;
    stretchLeft_ = steps_.between(0.5f, 3.0f);
    setState(State::Graze);
}

const char* Prey::stateName() const {
    switch (state_) {
    case State::Graze:
        return "graze";
    case State::Wander:
        return "wander";
    case State::Flee:
        return "flee";
    case State::Hit:
        return "hit";
    case State::Down:
        return "down";
    }
    return "graze";
}

void Prey::setState(State s) {
    state_ = s;
    if (body_ != nullptr) {
        body_->setInteger(kStateParameter, static_cast<int>(s));
    }
}

bool Prey::takeHit() {
    if (done() || !enabled()) {
        return false;
    }
    hitLeft_ = hitTime;
    setState(State::Hit);
    runtime().audio().playOneShot("sounds/squeal", transform().position());
    return true;
}

Vector3 Prey::inward(Vector3 p) const {
    // 0 well inside, growing to 1 at the edge (and beyond it past the edge).
    auto push = [this](float v, float low, float high) {
        if (v < low + edgeMargin) {
            return (low + edgeMargin - v) / edgeMargin;
        }
        if (v > high - edgeMargin) {
            return -(v - (high - edgeMargin)) / edgeMargin;
        }
        return 0.0f;
    };
    return {push(p.x, areaMin.x, areaMax.x), 0, push(p.z, areaMin.z, areaMax.z)};
}

float Prey::fleeHeading(Vector3 away) const {
    // Straight away from the hunter, bent in from the edges: near a fence the prey runs along it
    // and out of a corner rather than into the rails.
    const Vector3 in = inward(transform().position());
    return yawOf(away.normalized() + in * 2.5f);
}

float Prey::wanderHeading(float dt, float& speed) {
    stretchLeft_ -= dt;
    if (stretchLeft_ <= 0) {
        // The next stretch: graze a while, or hop off somewhere near the way it faces.
        grazing_ = steps_.between(0, 1) < 0.4f;
        stretchLeft_ = grazing_ ? steps_.between(1.5f, 4.0f) : steps_.between(2.0f, 5.0f);
        wanderYaw_ = heading_ + steps_.between(-100.0f, 100.0f);
    }
    const Vector3 in = inward(transform().position());
    if (in.sqrMagnitude() > 0) {
        // Near the edge it wanders back in, whatever the stretch said.
        grazing_ = false;
        wanderYaw_ = yawOf(alongYaw(wanderYaw_) + in * 3.0f);
    }
    speed = grazing_ ? 0.0f : wanderSpeed;
    return wanderYaw_;
}

void Prey::onFrame() {
    const float dt = runtime().clock().frameTime();
    if (state_ == State::Down) {
        return;
    }
    if (state_ == State::Hit) {
        hitLeft_ -= dt;
        if (hitLeft_ <= 0) {
            setState(State::Down);
        }
        return;
    }

    const Vector3 p = transform().position();
    Vector3 away;
    float distance = 1e30f;
    if (hunter) {
        away = p - hunter->transform().position();
        away.y = 0;
        distance = away.magnitude();
    }
    if (distance < noticeRadius) {
        if (state_ != State::Flee) {
            setState(State::Flee);
        }
    } else if (state_ == State::Flee && distance > calmRadius) {
        stretchLeft_ = 0;
        setState(State::Wander);
    }

    float speed = fleeSpeed;
    float desired = state_ == State::Flee ? fleeHeading(away) : wanderHeading(dt, speed);
    if (state_ != State::Flee) {
        const State calm = speed > 0 ? State::Wander : State::Graze;
        if (calm != state_) {
            setState(calm);
        }
    }
    if (detourLeft_ > 0) {
        detourLeft_ -= dt;
        desired = detourYaw_;
    }

    const float turn = turnBetween(heading_, desired);
    const float most = turnSpeed * dt;
    heading_ += std::clamp(turn, -most, most);
    heading_ = std::fmod(heading_ + 360.0f, 360.0f);
    transform().setLocalRotation(Quaternion::euler(0, heading_, 0));

    // As the creatures do: on the ground the velocity is what the prey asks for, in the air it
    // keeps what it had, and gravity adds to it after the move.
    if (mover_->grounded()) {
        velocity_ = alongYaw(heading_) * speed;
    }
    mover_->move(velocity_ * dt);
    velocity_.y -= gravity * dt;

    // Held up by a tree, a rock, a box or a fence: turn off to one side for a while, the side
    // drawn from its own sequence, so a run repeats.
    if (speed > 0 && dt > 0) {
        Vector3 moved = mover_->velocity();
        moved.y = 0;
        blockedFor_ = moved.magnitude() < kBlockedShare * speed ? blockedFor_ + dt : 0.0f;
        if (blockedFor_ > kBlockedTime && detourLeft_ <= 0) {
            const float side = (steps_.next() & 1u) != 0 ? 1.0f : -1.0f;
            detourYaw_ = heading_ + side * steps_.between(70.0f, 130.0f);
            detourLeft_ = steps_.between(0.5f, 1.0f);
            blockedFor_ = 0;
        }
    }
}

} // namespace wb
