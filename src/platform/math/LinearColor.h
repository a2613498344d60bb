#pragma once
// A linear RGBA colour, each channel 0..1: light's own measure, which the 3D scene multiplies
// and adds up (lights, model colours and tints, the camera's background) before the picture is
// encoded as sRGB. The 2D layers (both GUIs) draw in the picture's sRGB values: SrgbColor.

namespace wb {

struct LinearColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr LinearColor white() { return {1, 1, 1, 1}; }
    static constexpr LinearColor black() { return {0, 0, 0, 1}; }
    constexpr LinearColor operator*(LinearColor o) const {
        return {r * o.r, g * o.g, b * o.b, a * o.a};
    }
    constexpr LinearColor operator*(float s) const { return {r * s, g * s, b * s, a}; }
    constexpr bool operator==(const LinearColor&) const = default;
};

} // namespace wb
