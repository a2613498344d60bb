#pragma once
// Where an image's visible texels lie, read once from its pixels, so that a 2D pass draws no
// more of it than shows: many of the 2D layers' images are round (the touch controls' buttons
// and stick), clear in the corners of their square and of one colour in the middle. On a
// software rasteriser every pixel a quad covers costs, clear or not, and a textured pixel
// costs about three times a plain one; so the canvas draws such an image as a polygon around
// its visible disc, its uniform middle as a plain fill and only the ring between sampled.
//
// Distances are in texels, from the image's centre to texel centres.

#include <array>
#include <cstdint>

namespace wb {

class Texture2D;

struct ImageShape {
    // False when the image has no pixels to read (not decoded, broken): nothing is known.
    bool known = false;
    // Every texel whose centre lies farther than this from the centre is fully transparent.
    float clearBeyond = 0.0f;
    // Every texel whose centre lies nearer than this has the colour `uniform` (0: none does).
    float uniformWithin = 0.0f;
    // The same, of the texels whose centres lie in each of kAngles equal slices of the circle,
    // from -pi (the left) turning towards +y (down the image): a round control with marks
    // inside (the stick's arrows) is uniform farther out between them.
    static constexpr int kAngles = 64;
    std::array<float, kAngles> uniformWithinAt{};
    std::array<std::uint8_t, 4> uniform{};
    // The outermost rows and columns are fully transparent, so a sample that the edge clamps
    // reads nothing.
    bool clearBorder = false;
    // The pixels read, to tell when an image at the same address is another one.
    const std::uint8_t* pixels = nullptr;

    static ImageShape of(const Texture2D& texture);
};

} // namespace wb
