#pragma once
// A third-person camera: keeps its object `distance` metres behind and `height` metres above
// the target (behind along the target's heading, on level ground), easing towards that place
// with `smoothing` (per second; 0 jumps there every frame), and looks at the point
// `lookHeight` metres above the target's feet. Put it after the target in the scene, so it
// follows where the target went this frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace wb {

class FollowCamera : public Component {
public:
    Ref<SceneObject> target;
    float distance = 6.0f;
    float height = 3.0f;
    float lookHeight = 1.0f;
    float smoothing = 4.0f;

    void onStart() override;
    void onFrame() override;

private:
    // Where the camera wants to be now, or false without a live target.
    bool wanted(Vector3& place, Vector3& lookAt) const;
};

} // namespace wb
