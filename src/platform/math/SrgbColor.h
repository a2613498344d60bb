#pragma once
// An RGBA colour in the picture's sRGB values, each channel 0..1, as style and scene files give
// it: what the 2D layers (the immediate-mode GUI and the retained UI) tint, fill and blend with,
// unconverted. The 3D scene's colours are linear: LinearColor.

namespace wb {

struct SrgbColor {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const SrgbColor&) const = default;
};

} // namespace wb
