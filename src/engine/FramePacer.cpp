/*
 * Offers two ways to wait, which share the previous frame's wall-clock start and the total waited.
 * One ties game time to the wall clock through an anchor pair; the other only spaces frames apart
 * and reports the time that really passed.
 */
#include "engine/FramePacer.h"

#include <algorithm>
#include <thread>

namespace wb {

bool FramePacer::ioPending() const {
    return std::any_of(probes_.begin(), probes_.end(), [](const Probe& p) { return p(); });
}

void FramePacer::beforeFrame(double frameStart) {
    if (pace_ == Pace::Host) {
        return;
    }
    const bool paced = pace_ == Pace::Realtime || ioPending();
    if (!paced) {
        // Without this, the next I/O would count from an old anchor that fast frames have long
        // outrun.
        anchored_ = false;
    } else {
        if (!anchored_) {
            // The I/O began during the previous frame (or before the first): count from there.
            anchored_ = true;
            anchorWall_ = hadFrame_ ? lastWall_ : Clock::now();
            anchorGame_ = hadFrame_ ? lastGame_ : frameStart;
        }
        // Anchored at game time 2.0, a frame at 2.5 is due half a second after the anchor;
        // oversleeping does not add up.
        const auto due = anchorWall_ + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(frameStart - anchorGame_));
        const auto now = Clock::now();
        if (due > now) {
            std::this_thread::sleep_until(due);
            waited_ += Clock::now() - now;
        }
    }
    hadFrame_ = true;
    lastWall_ = Clock::now();
    lastGame_ = frameStart;
}

double FramePacer::measureFrame(double minInterval) {
    const auto now = Clock::now();
    if (!hadFrame_) {
        hadFrame_ = true;
        lastWall_ = now;
        return minInterval;
    }
    const auto due = lastWall_ + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(minInterval));
    if (due > now) {
        std::this_thread::sleep_until(due);
        waited_ += Clock::now() - now;
    }
    // Read again because the sleep may overshoot, and that time belongs to the result.
    const auto start = Clock::now();
    const double since = std::chrono::duration<double>(start - lastWall_).count();
    lastWall_ = start;
    return since;
}

} // namespace wb
