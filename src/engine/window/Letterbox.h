#pragma once
// The game's screen (its `--screen` pixels) shown in a window of another size: scaled by one
// factor in both directions so it keeps its shape, centred, with bars filling the rest. Pointer
// positions in the window map back to the game's pixels, so hit tests stay exact at any
// window size.

#include "platform/math/Vector2.h"

namespace wb {

struct Letterbox {
    float scale = 1.0f;
    // The picture's rectangle in window coordinates (top-left origin).
    float x = 0, y = 0, width = 0, height = 0;

    static Letterbox fit(int screenWidth, int screenHeight, float windowWidth, float windowHeight);

    // A window point in screen pixels (outside the screen when the point is on a bar).
    Vector2 toScreen(Vector2 window) const {
        return {(window.x - x) / scale, (window.y - y) / scale};
    }
    Vector2 toWindow(Vector2 screen) const { return {x + screen.x * scale, y + screen.y * scale}; }
    bool covers(Vector2 window) const {
        return window.x >= x && window.y >= y && window.x < x + width && window.y < y + height;
    }
};

inline Letterbox Letterbox::fit(int screenWidth, int screenHeight, float windowWidth,
                                float windowHeight) {
    Letterbox b;
    if (screenWidth <= 0 || screenHeight <= 0 || !(windowWidth > 0) || !(windowHeight > 0)) {
        return b;
    }
    const float sx = windowWidth / static_cast<float>(screenWidth);
    const float sy = windowHeight / static_cast<float>(screenHeight);
    b.scale = sx < sy ? sx : sy;
    b.width = static_cast<float>(screenWidth) * b.scale;
    b.height = static_cast<float>(screenHeight) * b.scale;
    b.x = (windowWidth - b.width) * 0.5f;
    b.y = (windowHeight - b.height) * 0.5f;
    return b;
}

} // namespace wb
