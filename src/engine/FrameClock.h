#pragma once
// The game clock. The loop sets each frame's time; nothing here reads a wall clock.

#include "platform/services/Clock.h"

namespace wb {

class FrameClock : public Clock {
public:
    explicit FrameClock(float fixedStep = 0.02f) : fixedStep_(fixedStep) {}

    // Starts a frame that lasts `frameTime` seconds after the previous one; a stopped frame
    // (the game paused) lasts no game time at all: its frame time is 0, and game time stands
    // where the previous frame ended.
    void advance(float frameTime, bool stopped = false) {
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
    // The previous frame turned out to last `seconds` (measured on the wall clock, not foreseen):
    // the next frame starts that long after it. Nothing before the first frame, nor after a
    // stopped one.
    void measureLastFrame(float seconds) {
        if (!first_ && !stopped_) {
            frameTime_ = seconds;
        }
    }
    // The current frame is stopped.
    bool stopped() const { return stopped_; }

    float fixedStep() const override { return fixedStep_; }
    float smoothedFrameTime() const override { return smoothed_; }
    float gameTime() const override { return static_cast<float>(time_); }
    std::uint64_t frameCount() const override { return frame_; }
    double preciseGameTime() const override { return time_; }
    double preciseTime() const { return time_; }
    // The game time at which the next frame will start if it lasts as long as this one.
    double nextFrameStart() const { return first_ ? 0.0 : time_ + frameTime_; }
    // The number the next frame will have.
    std::uint64_t nextFrameCount() const { return first_ ? 0 : frame_ + 1; }
    void setFixedStep(float step) { fixedStep_ = step; }

private:
    float fixedStep_;
    float smoothed_ = 0;
    double time_ = 0;
    std::uint64_t frame_ = 0;
    bool first_ = true;
    bool stopped_ = false;
};

} // namespace wb
