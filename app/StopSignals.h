#pragma once
// SIGINT and SIGTERM (Ctrl-C, `timeout`, a service manager) end a run the way quitting does:
// the frame under way finishes, the loop stops, and the trace, the screenshots' report and the
// preferences are closed as at any end. SDL is told to leave both signals alone, so a run that
// draws (a window, screenshots) stops the same way as a headless one.

namespace wb {

// Catches both signals from now on.
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();

} // namespace wb
