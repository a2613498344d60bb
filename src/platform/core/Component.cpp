#include "platform/core/Component.h"

#include "platform/core/RunScheduler.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace wb {

Transform& Component::transform() const {
    return object_->transform();
}
Runtime& Component::runtime() const {
    return object_->runtime();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    runtime().hooks().enabledChanged(*this);
}

bool Component::activeAndEnabled() const {
    return enabled_ && !object_->isDestroyed() && object_->activeInHierarchy();
}

bool Component::isDestroyed() const {
    return object_ == nullptr || object_->isDestroyed();
}

RunHandle Component::startRun(Run run) {
    return runtime().runs().start(std::move(run), this);
}

void Component::stopAllRuns() {
    runtime().runs().stopAll(this);
}

} // namespace wb
