#pragma once
// A rectangle (x, y, width, height) in the GUI's downward-y coordinates; x, y is the top-left.

#include "platform/math/Vector2.h"

namespace wb {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr bool contains(Vector2 p) const {
        return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace wb
