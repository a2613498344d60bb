#pragma once
// Turns a locator on a 3D globe to the detected longitude and latitude.
//
// Placement works on local Euler angles: pitch = -latitude, yaw = -longitude, roll 0, after which
// the locator looks at its parent (world up as the hint; no change when the two positions
// coincide). With smoothMovement a placement only sets the target and each frame eases the raw
// angle values toward it (no wrap to the shorter way: 350 toward -40 passes through 155); the
// easing stops once the reported angles, read back in [0, 360), are within a squared distance of
// 10 of the stored target, so a target with a negative component never stops and keeps
// converging.
//
// When first enabled it waits, one frame at a time, for the detection to be done, then places
// the locator once (exact zero coordinates are skipped). With updateAutomatically the per-frame
// step also follows every change of the detection's coordinates, zeros included.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Run.h"
#include "platform/core/SceneFields.h"
#include "platform/math/Vector3.h"

namespace wb {

class CountryDetection;

class PlaceLocatorOnGlobe : public Component {
public:
    // Source of done, lng and lat.
    Ref<CountryDetection> countryDetection;
    // Re-place whenever the detection's coordinates differ from the last placement.
    bool updateAutomatically = false;
    // Ease toward a placement over frames instead of turning at once.
    bool smoothMovement = false;

    // Longitude first, both in degrees.
    void PlaceAt(float lng, float lat);

    void onStart() override;
    void onFrame() override;

    // Read-only views of the placement state, for tools and tests.
    Vector3 targetAngles() const { return targetEulerAngles; }
    Vector3 currentAngles() const { return currentEulerAngles; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<PlaceLocatorOnGlobe>(
            "PlaceLocatorOnGlobe",
            field("countryDetection", &PlaceLocatorOnGlobe::countryDetection),
            field("updateAutomatically", &PlaceLocatorOnGlobe::updateAutomatically),
            field("smoothMovement", &PlaceLocatorOnGlobe::smoothMovement));
    }

private:
    Run WaitForDetection();
    void applyAngles(Vector3 angles);

    float savedLng = 0.0f;
    float savedLat = 0.0f;
    Vector3 targetEulerAngles;
    Vector3 currentEulerAngles;
};

} // namespace wb
