#include "hunt/BreakableTarget.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Audio.h"
#include "platform/services/Clock.h"

namespace wb {

void BreakableTarget::onStart() {
    if (broken) {
        restPlace_ = broken->transform().localPosition();
        broken->setActive(false);
    }
}

bool BreakableTarget::takeHit() {
    if (broken_ || !enabled()) {
        return false;
    }
    broken_ = true;
    if (intact) {
        intact->destroy();
    }
    if (broken) {
        broken->setActive(true);
        drop_ = dropHeight;
        fallSpeed_ = 0;
        broken->transform().setLocalPosition(restPlace_ + Vector3{0, drop_, 0});
    }
    runtime().audio().playOneShot("sounds/crack", transform().position());
    return true;
}

void BreakableTarget::onFrame() {
    if (drop_ <= 0 || !broken) {
        return;
    }
    const float dt = runtime().clock().frameTime();
    fallSpeed_ += gravity * dt;
    drop_ -= fallSpeed_ * dt;
    if (drop_ < 0) {
        drop_ = 0;
    }
    broken->transform().setLocalPosition(restPlace_ + Vector3{0, drop_, 0});
}

} // namespace wb
