#include "engine/render/ImageShape.h"

#include "platform/services/ResourceStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace wb {

ImageShape ImageShape::of(const Texture2D& texture) {
    ImageShape shape;
    const int w = texture.width, h = texture.height;
    const std::vector<std::uint8_t>& px = texture.pixels();
    if (w <= 0 || h <= 0 || px.size() < static_cast<std::size_t>(w) * h * 4) {
        return shape;
    }
    shape.known = true;
    shape.pixels = px.data();
    const auto at = [&](int x, int y) {
        return px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
    };
    std::memcpy(shape.uniform.data(), at(w / 2, h / 2), 4);
    const float cx = static_cast<float>(w) * 0.5f, cy = static_cast<float>(h) * 0.5f;
    float farthestSeen = -1.0f;                             // squared, of a texel that is not clear
    float nearestOther = std::numeric_limits<float>::max(); // squared, of one not `uniform`
    shape.uniformWithinAt.fill(std::numeric_limits<float>::max()); // squared, for now
    constexpr float kTurn = 6.28318530718f;
    bool clearBorder = true;
    for (int y = 0; y < h; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - cy;
        for (int x = 0; x < w; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float d2 = dx * dx + dy * dy;
            const std::uint8_t* texel = at(x, y);
            if (texel[3] != 0) {
                farthestSeen = std::max(farthestSeen, d2);
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    clearBorder = false;
                }
            }
            if (std::memcmp(texel, shape.uniform.data(), 4) != 0) {
                nearestOther = std::min(nearestOther, d2);
                const float turn = (std::atan2(dy, dx) + kTurn * 0.5f) / kTurn;
                const int slice = std::clamp(static_cast<int>(turn * kAngles), 0, kAngles - 1);
                shape.uniformWithinAt[slice] = std::min(shape.uniformWithinAt[slice], d2);
            }
        }
    }
    shape.clearBeyond = farthestSeen < 0.0f ? 0.0f : std::sqrt(farthestSeen);
    shape.uniformWithin = std::sqrt(nearestOther);
    for (float& d : shape.uniformWithinAt) {
        d = std::sqrt(d);
    }
    shape.clearBorder = clearBorder;
    return shape;
}

} // namespace wb
