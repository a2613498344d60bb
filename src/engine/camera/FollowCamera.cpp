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
// The elevations tried when the line of sight is blocked: this far apart, and none lower than
// this (a line along the ground would look through it).
constexpr float kElevationStep = 5.0f;
constexpr float kLowestElevation = 2.0f;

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

float FollowCamera::restingElevation() const {
    return std::atan2(height - lookHeight, distance) * kDegrees;
}

Vector3 FollowCamera::directionAt(float elevation) const {
    const float yaw = yaw_ / kDegrees, pitch = elevation / kDegrees;
    const float level = std::cos(pitch);
    return {-std::sin(yaw) * level, std::sin(pitch), -std::cos(yaw) * level};
}

float FollowCamera::sightReach(Vector3 from, Vector3 direction, float length) const {
    return EngineServices::of(runtime()).physics().sightReach(from, direction, length, clearance);
}

float FollowCamera::clearElevation(Vector3 lookAt, float length, float& reach) const {
    const float resting = restingElevation();
    const float enough = std::min(closest, length);
    float best = resting;
    reach = sightReach(lookAt, directionAt(resting), length);
    if (reach >= enough) {
        return resting;
    }
    // Outwards from the resting elevation, up first at every distance from it.
    const float highest = std::max(highestElevation, resting);
    const float lowest = std::min(kLowestElevation, resting);
    float bestReach = reach;
    for (float offset = kElevationStep; resting + offset <= highest || resting - offset >= lowest;
         offset += kElevationStep) {
        for (const float elevation : {resting + offset, resting - offset}) {
            if (elevation > highest || elevation < lowest) {
                continue;
            }
            const float along = sightReach(lookAt, directionAt(elevation), length);
            if (along >= enough) {
                reach = along;
                return elevation;
            }
            if (along > bestReach) {
                best = elevation;
                bestReach = along;
            }
        }
    }
    reach = bestReach;
    return best;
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
    const Vector3 lookAt = target->transform().position() + Vector3::up() * lookHeight;
    const float length = std::hypot(distance, height - lookHeight);
    elevation_ = clearElevation(lookAt, length, reach_);
    place(lookAt, directionAt(elevation_));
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

    const Vector3 lookAt = target->transform().position() + Vector3::up() * lookHeight;
    const float length = std::hypot(distance, height - lookHeight);
    float free = 0.0f;
    const float wanted = clearElevation(lookAt, length, free);
    // Where the camera already stands at the elevation it wants (most frames), the look that
    // chose it is the line it takes; otherwise the eased elevation's line is looked along.
    if (elevation_ != wanted) {
        elevation_ += (wanted - elevation_) * share;
        if (std::fabs(elevation_ - wanted) < 1e-3f) {
            elevation_ = wanted;
        }
        free = sightReach(lookAt, directionAt(elevation_), length);
    }
    const Vector3 direction = directionAt(elevation_);
    // In at once, so nothing stands between the camera and the target; out smoothly.
    reach_ = free < reach_ ? free : reach_ + (free - reach_) * share;
    place(lookAt, direction);
}

} // namespace wb
