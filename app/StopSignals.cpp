#include "app/StopSignals.h"

#include <SDL2/SDL_hints.h>

#include <csignal>

namespace wb {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void onStopSignal(int signal) {
    caught = signal;
}

} // namespace

void catchStopSignals() {
    // Without this SDL turns the signals into a quit event, which only a window's event pump
    // would ever read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
