#pragma once
// A packaged sound ("sounds/footstep" from sounds/footstep.wav): its samples at the engine's one
// rate, as floats in [-1, 1], one or two channels interleaved. Its length is what it holds.

#include "platform/services/ResourceStore.h"

#include <cstddef>
#include <vector>

namespace wb {

class SoundClip : public Asset {
public:
    // Every clip and the mixer's output run at this rate (frames per second).
    static constexpr int kSampleRate = 48000;

    int channels = 1; // 1 or 2
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    // Seconds of sound, as the float that game time is compared with.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(kSampleRate); }
};

} // namespace wb
