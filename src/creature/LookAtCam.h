#pragma once
// A billboard: turns its object to face the main camera every frame.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/math/Vector3.h"

namespace wb {

class LookAtCam : public Component {
public:
    // The up hint used when turning towards the camera.
    Vector3 v{0, 1, 0};

    void onFrame() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<LookAtCam>("LookAtCam", field("v", &LookAtCam::v));
    }
};

} // namespace wb
