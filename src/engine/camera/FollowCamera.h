#pragma once
// A third-person camera: keeps its object `distance` metres behind and `height` metres above
// the target (behind along the target's heading, on level ground) and looks at the point
// `lookHeight` metres above the target's feet. The place moves with the target exactly, so the
// distance is the same at any speed; only the heading eases, with `smoothing` (per second; 0
// turns with the target at once), so a turn swings the camera round smoothly.
//
// What stands between the look point and that place (static colliders, and sight blockers such
// as the trees' canopies) must not hide the target. When the line of sight is blocked nearer
// than `closest` metres, the camera swings up round the look point (or down, under a canopy),
// in steps of a few degrees up to `highestElevation` above level, to the nearest elevation
// whose line of sight reaches at least that far, and looks down on the target from there: the
// whole creature and the ground about it stay in the picture, rather than its back filling the
// screen. Along the line it takes, it stands `clearance` metres short of the first thing the
// line meets (a sphere of that radius cast from the look point), at once when something comes
// between, easing back out with the same smoothing when the view clears; the elevation eases
// with that smoothing too. Put it after the target in the scene, so it follows where the target
// went this frame.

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
    float closest = 3.0f;           // metres of clear sight the camera keeps, rising for it
    float highestElevation = 85.0f; // degrees above level it may rise to

    void onStart() override;
    void onFrame() override;

    // How far from the look point the camera stands now (shorter than the full offset while
    // something is in the way).
    float reach() const { return reach_; }
    // Degrees above level of the line from the look point to the camera now.
    float elevation() const { return elevation_; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<FollowCamera>(
            "FollowCamera", field("target", &FollowCamera::target),
            field("distance", &FollowCamera::distance), field("height", &FollowCamera::height),
            field("lookHeight", &FollowCamera::lookHeight),
            field("smoothing", &FollowCamera::smoothing), field("closest", &FollowCamera::closest),
            field("highestElevation", &FollowCamera::highestElevation));
    }

private:
    // The elevation of the unobstructed place, in degrees above level.
    float restingElevation() const;
    // The unit direction from the look point at `elevation` degrees for the current heading.
    Vector3 directionAt(float elevation) const;
    // The elevation, nearest the resting one, whose line of sight from `lookAt` reaches at least
    // `closest` (or the whole offset, if shorter); when none does, the one that reaches furthest.
    // `reach` is how far its line runs.
    float clearElevation(Vector3 lookAt, float length, float& reach) const;
    // How far the line of sight runs from `from` along `direction`, at most `length`.
    float sightReach(Vector3 from, Vector3 direction, float length) const;
    void place(Vector3 lookAt, Vector3 direction);

    float yaw_ = 0.0f;       // heading the camera looks along, degrees clockwise from +Z
    float elevation_ = 0.0f; // degrees above level, from the look point
    float reach_ = 0.0f;
};

} // namespace wb
