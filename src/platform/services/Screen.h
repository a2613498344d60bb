#pragma once
// The screen: size in pixels and reported density. Both may change at run time.

namespace wb {

class Screen {
public:
    virtual ~Screen() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Dots per inch; 0 (or at most 1) when the platform does not know it.
    virtual float dpi() const = 0;
};

} // namespace wb
