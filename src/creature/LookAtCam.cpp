#include "creature/LookAtCam.h"

#include "platform/components/Camera.h"
#include "platform/core/Runtime.h"
#include "platform/services/SceneManager.h"

namespace wb {

void LookAtCam::onFrame() {
    Camera* cam = runtime().scenes().mainCamera();
    transform().lookAt(cam->transform().position(), v);
}

} // namespace wb
