/*
 * Maps draws from one shared engine into a range, so results depend on seed and call order.
 */
#pragma once
// Random integers from a seeded generator, so runs are reproducible.

#include "platform/services/RandomSource.h"

#include <cstdint>
#include <random>

namespace wb {

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    int range(int minInclusive, int maxExclusive) override {
        // An empty range uses no draw and avoids a modulo by zero below.
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        auto span = static_cast<std::uint32_t>(maxExclusive - minInclusive);
        // For range(3, 7), a draw of 10 gives 3 + 10 % 4 = 5.
        return minInclusive + static_cast<int>(engine_() % span);
    }

private:
    std::mt19937 engine_;
};

} // namespace wb
