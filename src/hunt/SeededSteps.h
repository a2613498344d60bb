#pragma once
// A small random sequence of its own for each prey animal, from the seed its scene gives it: the
// prey's wandering repeats bit for bit from run to run and draws nothing from the world's random
// source, which the creatures' own choices use.

#include <cstdint>

namespace wb {

class SeededSteps {
public:
    explicit SeededSteps(std::uint32_t seed = 1) { reseed(seed); }
    void reseed(std::uint32_t seed) { state_ = seed != 0 ? seed : 0x9e3779b9u; }
    // xorshift32: the next value of the sequence.
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // A number in [low, high).
    float between(float low, float high) {
        return low + (high - low) * static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
    }

private:
    std::uint32_t state_ = 1;
};

} // namespace wb
