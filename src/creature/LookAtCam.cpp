#include "creature/LookAtCam.h"

#include "creature/MissingPart.h"

#include "platform/components/Camera.h"
#include "platform/components/CameraList.h"
#include "platform/core/Runtime.h"

namespace wb {

void LookAtCam::onFrame() {
    Camera* cam = runtime().cameras().main();
    if (cam == nullptr) {
        // A main camera may come with a later scene or leave with an earlier one, so the loader
        // cannot vouch for it.
        turnOffForMissing(*this, "LookAtCam", "no main camera");
        return;
    }
    transform().lookAt(cam->transform().position(), v);
}

} // namespace wb
