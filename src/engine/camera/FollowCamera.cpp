#include "engine/camera/FollowCamera.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/services/Clock.h"

#include <cmath>

namespace wb {

bool FollowCamera::wanted(Vector3& place, Vector3& lookAt) const {
    if (!target.alive()) {
        return false;
    }
    const Transform& t = target->transform();
    const Vector3 feet = t.position();
    Vector3 heading = t.forward();
    heading.y = 0;
    heading = heading.sqrMagnitude() > 1e-6f ? heading.normalized() : Vector3::forward();
    place = feet - heading * distance + Vector3::up() * height;
    lookAt = feet + Vector3::up() * lookHeight;
    return true;
}

void FollowCamera::onStart() {
    Vector3 place, lookAt;
    if (wanted(place, lookAt)) {
        transform().setPosition(place);
        transform().lookAt(lookAt);
    }
}

void FollowCamera::onFrame() {
    Vector3 place, lookAt;
    if (!wanted(place, lookAt)) {
        return;
    }
    const float dt = runtime().clock().frameTime();
    // Frame-rate independent easing: the same share of the way is left after the same time.
    const float share = smoothing > 0 ? 1.0f - std::exp(-smoothing * dt) : 1.0f;
    const Vector3 now = transform().position();
    transform().setPosition(now + (place - now) * share);
    transform().lookAt(lookAt);
}

} // namespace wb
