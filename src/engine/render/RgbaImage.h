#pragma once
// An 8-bit RGBA picture, rows from the top down, as read back from a render target.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wb {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // The pixel at column x, row y (0 = top).
    std::array<std::uint8_t, 4> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

// Writes `image` as a PNG; false with `error` set when the file cannot be written.
bool writePng(const RgbaImage& image, const std::string& path, std::string& error);

} // namespace wb
