#include "engine/camera/FollowCamera.h"

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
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

// Where a ray from `o` along `d` enters the box [lo, hi], when it does at or after its start
// and before `limit`; a ray that starts inside the box does not count (a target against a wall
// looks out of it, not through it).
bool entersBox(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi, float limit, float& at) {
    float enter = 0.0f, leave = limit;
    const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
    const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        inside = inside && origin[i] > low[i] && origin[i] < high[i];
        if (std::fabs(dir[i]) < 1e-8f) {
            if (origin[i] < low[i] || origin[i] > high[i]) {
                return false;
            }
            continue;
        }
        float t0 = (low[i] - origin[i]) / dir[i], t1 = (high[i] - origin[i]) / dir[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    if (inside) {
        return false;
    }
    at = enter;
    return true;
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
    float free = length;
    const Vector3 grow{clearance, clearance, clearance};
    // The swept sphere's bounds: a level's many boxes are mostly nowhere near it, and a few
    // comparisons pass them by before the ray test.
    const Vector3 to = from + direction * length;
    const Vector3 sweptMin =
        Vector3{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)} - grow;
    const Vector3 sweptMax =
        Vector3{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)} + grow;
    for (const BoxCollider* box : World::of(runtime()).boxColliders()) {
        const Vector3 lo = box->min(), hi = box->max();
        if (lo.x > sweptMax.x || hi.x < sweptMin.x || lo.z > sweptMax.z || hi.z < sweptMin.z ||
            lo.y > sweptMax.y || hi.y < sweptMin.y || !box->activeAndEnabled()) {
            continue;
        }
        float at = 0.0f;
        if (entersBox(from, direction, lo - grow, hi + grow, free, at)) {
            free = std::min(free, at);
        }
    }
    return free;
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
