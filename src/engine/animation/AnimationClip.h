#pragma once
// A keyframed clip of a skeleton: channels that move one joint's translation, rotation or scale
// along keys in time (seconds from the clip's start). Values are in the game's frame.
//
// Between keys a channel holds the earlier key (Step), interpolates (Linear: lerp for vectors,
// the shorter-way normalised lerp for rotations) or follows a cubic Hermite curve (CubicSpline,
// whose values are [in-tangent, value, out-tangent] per key). Before the first key a channel
// holds the first value, after the last the last.

#include <string>
#include <vector>

namespace wb {

enum class ChannelPath { Translation, Rotation, Scale };
enum class Interpolation { Step, Linear, CubicSpline };

struct AnimationChannel {
    int joint = 0;
    ChannelPath path = ChannelPath::Rotation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  // ascending
    std::vector<float> values; // 3 (translation, scale) or 4 (rotation x, y, z, w) per value
};

struct AnimationClip {
    std::string name;
    float duration = 0; // the last key's time over all channels
    std::vector<AnimationChannel> channels;
};

} // namespace wb
