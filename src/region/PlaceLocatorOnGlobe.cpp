#include "region/PlaceLocatorOnGlobe.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/math/Rounding.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "region/CountryDetection.h"

namespace wb {

namespace {

// Squared angle distance (degrees squared) at or below which the easing rests.
constexpr float kRestDistanceSquared = 10.0f;

} // namespace

void PlaceLocatorOnGlobe::applyAngles(Vector3 angles) {
    Transform& t = transform();
    t.setLocalEulerAngles(angles);
    if (const Transform* parent = t.parent()) {
        t.lookAt(parent->position(), Vector3::up());
    }
}

void PlaceLocatorOnGlobe::PlaceAt(float lng, float lat) {
    targetEulerAngles = Vector3(-lat, -lng, 0.0f);
    if (!smoothMovement) {
        applyAngles(targetEulerAngles);
    }
    savedLng = lng;
    savedLat = lat;
}

void PlaceLocatorOnGlobe::onStart() {
    startRun(WaitForDetection());
}

// Owned by this component: the run ends with it, so `this` outlives every slice.
Run PlaceLocatorOnGlobe::WaitForDetection() {
    currentEulerAngles = transform().localEulerAngles();
    for (;;) {
        const CountryDetection* detection = countryDetection.get();
        // A detection that is gone can never finish; there is nothing left to wait for.
        if (detection == nullptr) {
            co_return;
        }
        if (detection->done) {
            break;
        }
        co_await nextFrame();
    }
    runtime().log().info("PlaceLocator: Country Detected, Rotating Locator!");
    const CountryDetection& detection = *countryDetection.get();
    // An exact zero reads as "no position": an unanswered lookup leaves the coordinates at 0.
    if (detection.lat != 0.0f && detection.lng != 0.0f) {
        PlaceAt(detection.lng, detection.lat);
    }
}

void PlaceLocatorOnGlobe::onFrame() {
    if (updateAutomatically) {
        if (const CountryDetection* detection = countryDetection.get();
            detection != nullptr && (savedLat != detection->lat || savedLng != detection->lng)) {
            PlaceAt(detection->lng, detection->lat);
        }
    }
    if (!smoothMovement) {
        return;
    }
    // Reported angles in [0, 360) against the target as stored, on purpose unnormalised.
    const Vector3 e = transform().localEulerAngles();
    if ((e - targetEulerAngles).sqrMagnitude() <= kRestDistanceSquared) {
        return;
    }
    const float s = 2.0f * runtime().clock().smoothedFrameTime();
    currentEulerAngles.x = lerp(currentEulerAngles.x, targetEulerAngles.x, s);
    currentEulerAngles.y = lerp(currentEulerAngles.y, targetEulerAngles.y, s);
    currentEulerAngles.z = 0.0f;
    applyAngles(currentEulerAngles);
}

} // namespace wb
