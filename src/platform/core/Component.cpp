#include "platform/core/Component.h"

#include "platform/core/RunScheduler.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace wb {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    runtime().hooks().enabledChanged(*this);
}

RunHandle Component::startRun(Run run) {
    return runtime().runs().start(std::move(run), this);
}

void Component::stopAllRuns() {
    runtime().runs().stopAll(this);
}

} // namespace wb
