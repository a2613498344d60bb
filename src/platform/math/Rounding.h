#pragma once
// Rounding and interpolation helpers with the game's exact semantics.

#include <cmath>

namespace wb {

// Rounds to the nearest integer; exact halves go to the even neighbour (540.5 -> 540).
inline float nearest(float v) {
    return std::nearbyint(v);
}

inline float clamp01(float s) {
    return s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
}

// a + (b - a) * s with s clamped to [0, 1].
inline float lerp(float a, float b, float s) {
    return a + (b - a) * clamp01(s);
}

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

} // namespace wb
