#include "engine/FrameClock.h"

namespace wb {

void FrameClock::advance(float frameTime, bool stopped) {
    if (first_) {
        // The first frame starts the game: time 0, frame 0.
        first_ = false;
        smoothed_ = frameTime;
    } else {
        time_ += frameTime_;
        ++frame_;
        if (!stopped) {
            // An exponential average over roughly the last ten frames that ran.
            smoothed_ += (frameTime - smoothed_) * 0.1f;
        }
    }
    stopped_ = stopped;
    frameTime_ = stopped ? 0.0f : frameTime;
}

} // namespace wb
