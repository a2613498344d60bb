/*
 * A camera remembers the list it joined, so one destroyed before its creation step has nothing to
 * leave; the main camera is searched for afresh on each call.
 */
#include "platform/components/Camera.h"

#include "platform/components/CameraList.h"
#include "platform/core/Runtime.h"

namespace wb {

Camera::~Camera() {
    if (list_ != nullptr) {
        list_->remove(*this);
    }
}

void Camera::onCreate() {
    list_ = &runtime().cameras();
    list_->add(*this);
}

Camera* CameraList::main() const {
    for (Camera* cam : cameras_) {
        if (cam->main && cam->activeAndEnabled()) {
            return cam;
        }
    }
    return nullptr;
}

} // namespace wb
