#pragma once
// SIGINT and SIGTERM (Ctrl-C, `timeout`, a service manager) end a run the way quitting does:
// the frame under way finishes, the loop stops, and the trace, the screenshots' report and the
// preferences are closed as at any end. SDL is told to leave both signals alone, so a run that
// draws (a window, screenshots) stops the same way as a headless one.
//
// A run that cannot get to its next frame (a load that grinds, a file that never answers) does
// not keep the signal waiting: unless the frame loop heeds it within kStopGrace, the process
// ends there and then with the status a shell gives a process ended by the signal (130 for
// SIGINT, 143 for SIGTERM). So does a second signal (one that comes kSameRequest or more after the
// first), at any time, also while a heeded stop closes down. Nothing is written on the way out; the
// preference store commits every answer whole and atomically, so it is left as after a power cut:
// every acknowledged answer kept, nothing half-written.

#include <chrono>

namespace wb {

inline constexpr std::chrono::milliseconds kStopGrace{1000};
// Signals this close after the first are the same request sent twice (as `timeout` does).
inline constexpr std::chrono::milliseconds kSameRequest{100};

// Catches both signals from now on.
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();
// The run stops for the signal: from now on its end takes the time it needs, and only a
// second signal cuts it short.
void heedStopSignal();

} // namespace wb
