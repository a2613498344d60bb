#pragma once
// Time as the game sees it: set by the loop each frame, never read from a wall clock.

#include <cstdint>

namespace wb {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous frame. Everything that moves reads it every frame: a plain
    // read of what the clock set, not a call.
    float frameTime() const { return frameTime_; }
    // The fixed physics step, a project setting (default 0.02 s).
    virtual float fixedStep() const = 0;
    // A smoothed frame time (an average over recent frames).
    virtual float smoothedFrameTime() const = 0;
    // Seconds since the game started, as of the start of the current frame.
    virtual float gameTime() const = 0;
    // The same in double precision, as the engine keeps it: what sound lines up with (a float
    // would be a few samples off after a quarter of an hour).
    virtual double preciseGameTime() const = 0;
    // Number of the current frame, 0 for the first.
    virtual std::uint64_t frameCount() const = 0;

protected:
    float frameTime_ = 0;
};

} // namespace wb
