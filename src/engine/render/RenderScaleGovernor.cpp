#include "engine/render/RenderScaleGovernor.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace wb {

RenderScaleGovernor::RenderScaleGovernor(double budgetSeconds, float startScale)
    : budget_(budgetSeconds), scale_(std::clamp(startScale, Renderer::kMinRenderScale, 1.0f)) {}

void RenderScaleGovernor::step(float to) {
    scale_ = std::clamp(to, Renderer::kMinRenderScale, 1.0f);
    filled_ = 0;
    heldWindows_ = 0;
}

float RenderScaleGovernor::onFrame(double seconds) {
    window_[static_cast<std::size_t>(filled_++)] = seconds;
    if (filled_ < kWindow) {
        return scale_;
    }
    auto middle = window_.begin() + kWindow / 2;
    std::nth_element(window_.begin(), middle, window_.end());
    const bool missed = *middle > budget_ * kMissFactor;
    filled_ = 0;
    const bool probeOnTrial = sinceProbe_ >= 0 && ++sinceProbe_ <= kProbeTrial;
    if (!probeOnTrial) {
        sinceProbe_ = -1;
    }
    if (missed) {
        if (probeOnTrial) {
            // The probe did not fit: back, and wait longer before the next one.
            probeWait_ = std::min(probeWait_ * 2, kMaxProbeWait);
        }
        sinceProbe_ = -1;
        if (scale_ > Renderer::kMinRenderScale) {
            step(scale_ - kStep);
        }
        return scale_;
    }
    if (scale_ < 1.0f && ++heldWindows_ >= probeWait_) {
        step(scale_ + kStep);
        sinceProbe_ = 0;
    }
    return scale_;
}

} // namespace wb
