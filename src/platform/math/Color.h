/*
 * A plain value whose products work channel by channel without clamping, so results can leave that
 * range.
 */
#pragma once
// A linear RGBA colour, each channel 0..1.

namespace wb {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales the colour only: alpha keeps its value.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a}; }
    constexpr bool operator==(const Color&) const = default;
};

} // namespace wb
