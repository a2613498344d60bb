#pragma once
// Random integers; seedable in the engine so that runs are reproducible.

namespace wb {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // An integer in the half-open range [minInclusive, maxExclusive).
    virtual int range(int minInclusive, int maxExclusive) = 0;
};

} // namespace wb
