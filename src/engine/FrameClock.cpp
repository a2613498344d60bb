#include "engine/FrameClock.h"

namespace wb {

void FrameClock::advance(float frameTime) {
    if (first_) {
        // The first frame starts the game: time 0, frame 0.
        first_ = false;
        smoothed_ = frameTime;
    } else {
        time_ += frameTime_;
        ++frame_;
        // An exponential average over roughly the last ten frames.
        smoothed_ += (frameTime - smoothed_) * 0.1f;
    }
    frameTime_ = frameTime;
}

} // namespace wb
