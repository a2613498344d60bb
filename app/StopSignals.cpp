#include "app/StopSignals.h"

#include <csignal>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace wb {

namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGALRM};

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t heeded = 0;
timespec caughtAt{}; // written by the handlers only, which never run nested

long long millisecondsSince(const timespec& then) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - then.tv_sec) * 1000LL + (now.tv_nsec - then.tv_nsec) / 1000000;
}

// The status a shell reports for a process that a signal ended: the run is cut off, not quit.
[[noreturn]] void endNow(int signal) {
    _exit(128 + signal);
}

void armGraceTimer(std::chrono::milliseconds after) {
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(after.count() / 1000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(after.count() % 1000 * 1000);
    setitimer(ITIMER_REAL, &timer, nullptr);
}

extern "C" void onStopSignal(int signal) {
    if (caught != 0) {
        // `timeout` sends its signal twice at once (to the game, then to its process group):
        // that is one request. A second one comes later, from someone who means it.
        if (millisecondsSince(caughtAt) >= kSameRequest.count()) {
            endNow(signal);
        }
        return;
    }
    clock_gettime(CLOCK_MONOTONIC, &caughtAt);
    caught = signal;
    armGraceTimer(kStopGrace);
}

extern "C" void onGraceOver(int) {
    if (heeded == 0 && caught != 0) {
        endNow(caught);
    }
}

} // namespace

void catchStopSignals() {
    // SDL, when a display is opened, is told to leave these alone (app/display/SdlDisplay).
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No handler runs inside another.
    for (int blocked : kCaught) {
        sigaddset(&action.sa_mask, blocked);
    }
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // The grace's end comes as SIGALRM, which nothing else in the game uses.
    action.sa_handler = onGraceOver;
    sigaction(SIGALRM, &action, nullptr);
}

int stopSignal() {
    return caught;
}

void heedStopSignal() {
    heeded = 1;
    armGraceTimer(std::chrono::milliseconds(0)); // disarms it
}

} // namespace wb
