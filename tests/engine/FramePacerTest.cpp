// The frame pacer: fast frames run without waiting until I/O is pending, then keep pace with the
// wall clock from the frame that began it; realtime frames always do.
#include "engine/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace wb {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(FramePacer, FastFramesWaitOnlyWhileIoIsPending) {
    FramePacer pacer(FramePacer::Pace::Fast);
    bool pending = false;
    pacer.watch([&] { return pending; });
    const double dt = 1.0 / 60.0;
    double t = 0;
    for (int i = 0; i < 600; ++i, t += dt) { // ten seconds of game time
        pacer.beforeFrame(t);
    }
    EXPECT_EQ(pacer.secondsWaited(), 0.0) << "nothing pending: no frame waits";

    // The I/O began during the last frame: from that frame's start on, game time may not run
    // ahead of the wall clock.
    const auto began = Clock::now();
    pending = true;
    for (int i = 0; i < 15; ++i, t += dt) {
        pacer.beforeFrame(t);
    }
    // The fifteenth paced frame starts 15 frames after the one that began the I/O.
    EXPECT_GE(secondsSince(began), 14 * dt);
    EXPECT_GT(pacer.secondsWaited(), 0.0);

    pending = false;
    const double waited = pacer.secondsWaited();
    for (int i = 0; i < 600; ++i, t += dt) {
        pacer.beforeFrame(t);
    }
    EXPECT_EQ(pacer.secondsWaited(), waited) << "the answer came: fast again";
}

TEST(FramePacer, RealtimeFramesKeepPaceWithoutAnyIo) {
    FramePacer pacer(FramePacer::Pace::Realtime);
    const auto start = Clock::now();
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 13; ++i) {
        pacer.beforeFrame(i * dt);
    }
    EXPECT_GE(secondsSince(start), 12 * dt);
}

} // namespace
} // namespace wb
