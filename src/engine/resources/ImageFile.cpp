#include "engine/resources/ImageFile.h"

#include <climits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace wb {

bool readImageSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    int channels = 0;
    return bytes.size() <= static_cast<std::size_t>(INT_MAX) &&
           stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                 &channels) != 0 &&
           width > 0 && height > 0;
}

std::string imageSizeRefusal(int width, int height) {
    if (width <= kMaxImageSide && height <= kMaxImageSide) {
        return "";
    }
    return std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
           std::to_string(kMaxImageSide) + " on a side";
}

bool decodeImage(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& rgba, int& width,
                 int& height, std::string& error) {
    rgba.clear();
    if (!readImageSize(bytes, width, height)) {
        error = "not a PNG or JPEG image";
        return false;
    }
    if (error = imageSizeRefusal(width, height); !error.empty()) {
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    // A body that does not decode to the size its header gave is no picture of it.
    if (pixels != nullptr && w == width && h == height) {
        rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    }
    stbi_image_free(pixels);
    if (rgba.empty()) {
        error = "the image does not decode";
        return false;
    }
    return true;
}

} // namespace wb
