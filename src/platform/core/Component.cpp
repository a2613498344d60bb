#include "platform/core/Component.h"

#include "platform/core/RunScheduler.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace wb {

namespace {

// Every class's steps, noted the first time one of its components is made; read when a world
// rebuilds its pass list, on any thread.
struct FrameStepsByClass {
    std::mutex lock;
    std::unordered_map<std::type_index, Component::FrameSteps> steps;
};

FrameStepsByClass& frameStepsByClass() {
    static FrameStepsByClass all;
    return all;
}

} // namespace

void Component::noteFrameSteps(const std::type_info& type, FrameSteps steps) {
    FrameStepsByClass& all = frameStepsByClass();
    const std::lock_guard<std::mutex> hold(all.lock);
    all.steps.emplace(type, steps);
}

Component::FrameSteps Component::frameStepsOf(const std::type_info& type) {
    FrameStepsByClass& all = frameStepsByClass();
    const std::lock_guard<std::mutex> hold(all.lock);
    const auto found = all.steps.find(type);
    return found != all.steps.end() ? found->second : nullptr;
}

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
