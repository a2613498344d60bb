#pragma once
// Chooses the render scale (see Renderer::setRenderScale) from the frames' times: a step down
// when frames miss their budget, a step up when they hold it, never below the renderer's floor.
//
// It judges windows of frames by their median, so a lone slow frame (a garbage collection, a
// tab switch) moves nothing. A step up is a probe: with vsync a frame that has room still takes
// the budget, so only trying shows whether the bigger picture fits. A probe that makes the next
// window miss (or the one after) is taken back, and the wait before the next probe doubles, so a
// scene that sits on the edge settles at the scale it holds instead of swinging between two.
//
// Pure logic fed with frame times (the caller's clock), so that tests can drive it.

#include <array>

namespace wb {

class RenderScaleGovernor {
public:
    // Frames per judged window; a step at 60 frames per second is considered twice a second.
    static constexpr int kWindow = 30;
    static constexpr float kStep = 0.125f;
    // A window misses when its median frame is this much over the budget (a frame paced by
    // vsync wavers around the budget itself).
    static constexpr double kMissFactor = 1.2;
    // Windows that hold the budget before the first probe up, and the most they grow to.
    static constexpr int kFirstProbeWait = 4;
    static constexpr int kMaxProbeWait = 64;
    // Windows after a probe in which a miss counts against the probe.
    static constexpr int kProbeTrial = 2;

    // `budgetSeconds` is the frame time aimed at (1/60 s for a 60 Hz screen).
    explicit RenderScaleGovernor(double budgetSeconds = 1.0 / 60.0, float startScale = 1.0f);

    // One frame took `seconds`; returns the scale to draw the next frame at.
    float onFrame(double seconds);
    float scale() const { return scale_; }

private:
    void step(float to);

    double budget_;
    float scale_;
    std::array<double, kWindow> window_{};
    int filled_ = 0;
    int heldWindows_ = 0;
    int probeWait_ = kFirstProbeWait;
    // Windows judged since the last step up while it is still on trial (-1: none is).
    int sinceProbe_ = -1;
};

} // namespace wb
