/*
 * Saves an in-memory picture as a PNG through stb_image_write, whose implementation is compiled
 * into this source with static linkage.
 */
#include "engine/render/RgbaImage.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace wb {

bool writePng(const RgbaImage& image, const std::string& path, std::string& error) {
    // stb gets only a bare pointer, so the byte count must match: 2 by 3 pixels need 24.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "no picture to write to " + path;
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                       image.width * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace wb
