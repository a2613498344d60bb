#pragma once
// Where mixed sound goes, block by block, in game-time order: a file, a device's queue.

namespace wb {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // `frames` frames of interleaved stereo at 48 kHz, each sample in [-1, 1]. Called on the
    // main thread; must not allocate once steady.
    virtual void write(const float* stereo, int frames) = 0;
};

} // namespace wb
