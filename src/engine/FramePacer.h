#pragma once
// How the loop waits before each frame, so game time and the wall clock keep the pace asked for.
//
//   realtime: every frame starts its frame time of wall clock after the previous one.
//   fast:     frames run back to back, except while real I/O is pending (a web request, an ad
//             load or opening: whatever the watched probes report). Then game time may not run
//             ahead of the wall clock, counted from the start of the frame that began the I/O,
//             so an answer, a time-out or an ad event is seen at the game time it would have at
//             realtime pace.
//   host:     the host calls each frame when it is due and gives it the wall-clock time it
//             took (a browser's animation frames): never waits.
//
// The waits are the only place where the wall clock enters the frame loop; the game itself
// still only sees game time.

#include <chrono>
#include <functional>
#include <vector>

namespace wb {

class FramePacer {
public:
    enum class Pace { Realtime, Fast, Host };
    // True while I/O whose answer comes in wall-clock time is pending.
    using Probe = std::function<bool()>;

    explicit FramePacer(Pace pace = Pace::Fast) : pace_(pace) {}

    void setPace(Pace pace) { pace_ = pace; }
    Pace pace() const { return pace_; }
    void watch(Probe pendingIo) { probes_.push_back(std::move(pendingIo)); }
    // True when a watched probe reports pending I/O.
    bool ioPending() const;

    // Waits until the frame that starts at game time `frameStart` (seconds) is due.
    void beforeFrame(double frameStart);
    // For frames whose time is measured: waits until at least `minInterval` seconds have passed
    // since the previous frame began, then gives the wall-clock seconds since then (the first
    // frame: `minInterval`). The pace and the probes play no part.
    double measureFrame(double minInterval);

    // Wall-clock seconds spent waiting so far.
    double secondsWaited() const { return std::chrono::duration<double>(waited_).count(); }

private:
    using Clock = std::chrono::steady_clock;

    Pace pace_;
    std::vector<Probe> probes_;
    // While paced: the wall time that corresponds to game time `anchorGame_`.
    bool anchored_ = false;
    Clock::time_point anchorWall_;
    double anchorGame_ = 0;
    // The start of the previous frame, in both clocks.
    bool hadFrame_ = false;
    Clock::time_point lastWall_;
    double lastGame_ = 0;
    Clock::duration waited_{};
};

} // namespace wb
