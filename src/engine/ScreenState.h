#pragma once
// The simulated screen: size and density are set by the app or a test, and may change at any
// time (a rotation shows in the next frame).

#include "platform/services/Screen.h"

namespace wb {

class ScreenState : public Screen {
public:
    ScreenState(int width = 1080, int height = 1920, float dpi = 420.0f)
        : width_(width), height_(height), dpi_(dpi) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    float dpi() const override { return dpi_; }
    void set(int width, int height, float dpi) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
    }
    void resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    int width_;
    int height_;
    float dpi_;
};

} // namespace wb
