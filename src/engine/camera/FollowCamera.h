#pragma once
// A third-person camera: keeps its object `distance` metres behind and `height` metres above
// the target (behind along the target's heading, on level ground) and looks at the point
// `lookHeight` metres above the target's feet. The place moves with the target exactly, so the
// distance is the same at any speed; only the heading eases, with `smoothing` (per second; 0
// turns with the target at once), so a turn swings the camera round smoothly.
//
// Static colliders between the look point and that place pull the camera in: it stands
// `clearance` metres short of the first box the line of sight meets (a sphere of that radius
// cast from the look point), at once when something comes between, easing back out with the
// same smoothing when the view clears. Put it after the target in the scene, so it follows where
// the target went this frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneFields.h"
#include "platform/math/Vector3.h"

namespace wb {

class FollowCamera : public Component {
public:
    Ref<SceneObject> target;
    float distance = 6.0f;
    float height = 3.0f;
    float lookHeight = 1.0f;
    float smoothing = 4.0f;
    float clearance = 0.3f;

    void onStart() override;
    void onFrame() override;

    // How far from the look point the camera stands now (shorter than the full offset while
    // something is in the way).
    float reach() const { return reach_; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<FollowCamera>("FollowCamera", field("target", &FollowCamera::target),
                                     field("distance", &FollowCamera::distance),
                                     field("height", &FollowCamera::height),
                                     field("lookHeight", &FollowCamera::lookHeight),
                                     field("smoothing", &FollowCamera::smoothing));
    }

private:
    // The look point and the unit direction and length from it to the unobstructed place,
    // for the current heading; false without a live target.
    bool aim(Vector3& lookAt, Vector3& direction, float& length) const;
    // How far a sphere of `clearance` travels from `from` along `direction` before it touches
    // an active box, at most `length`.
    float freeReach(Vector3 from, Vector3 direction, float length) const;
    void place(Vector3 lookAt, Vector3 direction);

    float yaw_ = 0.0f; // heading the camera looks along, degrees clockwise from +Z
    float reach_ = 0.0f;
};

} // namespace wb
