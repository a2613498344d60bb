#include "app/StopSignals.h"

#include <csignal>

namespace wb {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void onStopSignal(int signal) {
    caught = signal;
}

} // namespace

void catchStopSignals() {
    // SDL, when a display is opened, is told to leave these alone (app/display/SdlDisplay).
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() {
    return caught;
}

} // namespace wb
