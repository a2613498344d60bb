#pragma once
// Writes mixed stereo sound to a WAV file (48 kHz, 16-bit PCM) as it comes; the header's sizes
// are settled by close() (or the destructor), so a file cut short reads as a WAV of no data.

#include "engine/audio/AudioSink.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace wb {

class WavWriter final : public AudioSink {
public:
    WavWriter() = default;
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or empties) the file; false with a message naming it when that fails.
    bool open(const std::string& path, std::string& error);
    // Settles the header and closes; false when a write failed on the way.
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    std::uint64_t framesWritten() const { return frames_; }

    void write(const float* stereo, int frames) override;

private:
    void writeHeader();

    std::FILE* file_ = nullptr;
    std::uint64_t frames_ = 0;
    bool failed_ = false;
    // Converted samples go out through this block: no allocation per write.
    std::int16_t block_[2 * 1024];
};

} // namespace wb
