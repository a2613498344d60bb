#pragma once
// The game's mix played on the system's audio device through SDL (48 kHz stereo float).
//
// The game pushes each mixed block into a queue; the device's callback, on SDL's thread, only
// copies from that queue: it never sees the world, a voice or a clip. The callback waits for a
// little sound to gather before it starts (and after it ran dry), plays silence while there is
// none, and drops what came too early when the game runs ahead, so the delay stays short.

#include "engine/audio/AudioSink.h"
#include "engine/audio/SampleRing.h"

#include <cstdint>
#include <memory>
#include <string>

namespace wb {

class SdlAudioOutput final : public AudioSink {
public:
    // Opens the default device; none, with `error` saying why, when there is none.
    static std::unique_ptr<SdlAudioOutput> open(std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void write(const float* stereo, int frames) override;

private:
    SdlAudioOutput();
    bool openDevice(std::string& error);
    static void fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    SampleRing queue_;
    bool flowing_ = false; // callback side only
};

} // namespace wb
