#include "engine/camera/FollowCamera.h"

#include "engine/EngineServices.h"
#include "engine/physics/PhysicsScene.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/services/Clock.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

constexpr float kDegrees = 57.29577951f;

// The target's heading on level ground, degrees clockwise from +Z; `fallback` when it looks
// straight up or down.
float headingOf(const Transform& t, float fallback) {
    const Vector3 f = t.forward();
    if (f.x * f.x + f.z * f.z <= 1e-6f) {
        return fallback;
    }
    return std::atan2(f.x, f.z) * kDegrees;
}

} // namespace

bool FollowCamera::aim(Vector3& lookAt, Vector3& direction, float& length) const {
    if (!target.alive()) {
        return false;
    }
    const Vector3 feet = target->transform().position();
    const float yaw = yaw_ / kDegrees;
    const Vector3 behind{-std::sin(yaw), 0.0f, -std::cos(yaw)};
    lookAt = feet + Vector3::up() * lookHeight;
    const Vector3 offset = behind * distance + Vector3::up() * (height - lookHeight);
    length = offset.magnitude();
    direction = length > 1e-6f ? offset / length : Vector3::zero();
    return true;
}

float FollowCamera::freeReach(Vector3 from, Vector3 direction, float length) const {
    return EngineServices::of(runtime()).physics().freeReach(from, direction, length, clearance);
}

void FollowCamera::place(Vector3 lookAt, Vector3 direction) {
    transform().setPosition(lookAt + direction * reach_);
    transform().lookAt(lookAt);
}

void FollowCamera::onStart() {
    if (!target.alive()) {
        return;
    }
    yaw_ = headingOf(target->transform(), 0.0f);
    Vector3 lookAt, direction;
    float length = 0.0f;
    aim(lookAt, direction, length);
    reach_ = freeReach(lookAt, direction, length);
    place(lookAt, direction);
}

void FollowCamera::onFrame() {
    if (!target.alive()) {
        return;
    }
    const float dt = runtime().clock().frameTime();
    // Frame-rate independent easing: the same share of the way is left after the same time.
    const float share = smoothing > 0 ? 1.0f - std::exp(-smoothing * dt) : 1.0f;
    float turn = headingOf(target->transform(), yaw_) - yaw_;
    turn = std::remainder(turn, 360.0f); // the shorter way round
    yaw_ = std::remainder(yaw_ + turn * share, 360.0f);

    Vector3 lookAt, direction;
    float length = 0.0f;
    aim(lookAt, direction, length);
    const float free = freeReach(lookAt, direction, length);
    // In at once, so nothing stands between the camera and the target; out smoothly.
    reach_ = free < reach_ ? free : reach_ + (free - reach_) * share;
    place(lookAt, direction);
}

} // namespace wb
