#pragma once
// Decoding an image that outside input may have made (a PNG in the asset folder, a picture
// inside a model file). Its size is read from its header first, and one wider or taller than
// kMaxImageSide is refused before anything is decoded: a small file can describe a picture whose
// pixels would fill gigabytes. Every texture the game draws is far smaller.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace wb {

inline constexpr int kMaxImageSide = 4096;

// The pixel size a PNG or JPEG header gives; false when the bytes start no such image.
bool readImageSize(std::span<const std::uint8_t> bytes, int& width, int& height);

// "" when an image of that size may be decoded, otherwise why not ("16384x16384 pixels, more
// than 4096 on a side").
std::string imageSizeRefusal(int width, int height);

// The image as RGBA8 rows from the top down; false with `error` when its header is refused (see
// imageSizeRefusal) or it does not decode.
bool decodeImage(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& rgba, int& width,
                 int& height, std::string& error);

} // namespace wb
