// The render scale's governor, fed frame times by hand as a fake clock would.
#include "engine/render/RenderScaleGovernor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wb::RenderScaleGovernor;

constexpr double kBudget = 1.0 / 60.0;

// Feeds `windows` judged windows of frames that each take `seconds` (every 10th frame `spike`
// instead, when given); returns the scale after each window.
std::vector<float> run(RenderScaleGovernor& governor, int windows, double seconds,
                       double spike = 0) {
    std::vector<float> scales;
    for (int w = 0; w < windows; ++w) {
        for (int f = 0; f < RenderScaleGovernor::kWindow; ++f) {
            governor.onFrame(spike > 0 && f % 10 == 3 ? spike : seconds);
        }
        scales.push_back(governor.scale());
    }
    return scales;
}

TEST(RenderScaleGovernor, StepsDownOnMissedBudgetsToTheFloorAndNoFurther) {
    RenderScaleGovernor governor(kBudget);
    const std::vector<float> scales = run(governor, 8, 2.5 * kBudget);
    EXPECT_EQ(scales, (std::vector<float>{0.875f, 0.75f, 0.625f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(RenderScaleGovernor, NoisyFramesMoveNothing) {
    // One frame in ten takes three budgets, at full scale and at a reduced one.
    for (float start : {1.0f, 0.75f}) {
        RenderScaleGovernor governor(kBudget, start);
        for (float scale : run(governor, 3, kBudget, 3 * kBudget)) {
            EXPECT_EQ(scale, start);
        }
    }
}

TEST(RenderScaleGovernor, StepsUpWhileFramesHoldTheBudget) {
    RenderScaleGovernor governor(kBudget, 0.5f);
    run(governor, RenderScaleGovernor::kFirstProbeWait - 1, 0.5 * kBudget);
    EXPECT_EQ(governor.scale(), 0.5f); // a few windows of room first
    run(governor, 1, 0.5 * kBudget);
    EXPECT_EQ(governor.scale(), 0.625f);
    run(governor, 3 * RenderScaleGovernor::kFirstProbeWait, 0.5 * kBudget);
    EXPECT_EQ(governor.scale(), 1.0f);
    run(governor, 10, 0.5 * kBudget);
    EXPECT_EQ(governor.scale(), 1.0f);
}

// A scene that holds the budget at 0.75 and misses it at 0.875: the probes up are taken back at
// once, ever more rarely, so the scale sits at 0.75 nearly all of the time.
TEST(RenderScaleGovernor, ASceneOnTheEdgeSettlesInsteadOfSwinging) {
    RenderScaleGovernor governor(kBudget, 0.75f);
    int windowsAbove = 0, probes = 0;
    float last = governor.scale();
    for (int w = 0; w < 400; ++w) {
        const double frame = governor.scale() > 0.75f ? 1.5 * kBudget : 0.9 * kBudget;
        run(governor, 1, frame);
        EXPECT_GE(governor.scale(), 0.75f) << "window " << w;
        windowsAbove += governor.scale() > 0.75f ? 1 : 0;
        probes += governor.scale() > last ? 1 : 0;
        last = governor.scale();
    }
    EXPECT_LE(probes, 12);
    EXPECT_LE(windowsAbove, probes);
}

} // namespace
