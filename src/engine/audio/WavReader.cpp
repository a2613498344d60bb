/*
 * Parses a WAV file held in memory. `readWav` walks the chunks once, noting the format fields and
 * where the sample bytes lie, and judges them only afterwards, so the format and data chunks may
 * come in either order. Every refusal happens before `clip` is first written, so a failed call
 * leaves it as it was.
 */
#include "engine/audio/WavReader.h"

#include <cstdint>
#include <cstring>

namespace wb {

namespace {

// Puts the bytes together lowest first, so neither the machine's byte order nor the alignment of
// `p` matters.
std::uint32_t u32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

} // namespace

bool readWav(const unsigned char* bytes, std::size_t size, SoundClip& clip, std::string& error) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const unsigned char* data = nullptr;
    std::size_t dataBytes = 0;
    // Chunks follow one another, each padded to an even size; unknown ones are skipped.
    std::size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
    while (at + 8 <= size) {
        const unsigned char* chunk = bytes + at;
        const std::size_t length = u32(chunk + 4);
        // The loop condition keeps this subtraction from going below zero, whereas adding `length`
        // to `at` could overflow a 32-bit size.
        if (length > size - at - 8) {
            error = std::string("the \"") + std::string(reinterpret_cast<const char*>(chunk), 4) +
                    "\" chunk runs past the end of the file";
            return false;
        }
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                error = "the format chunk is too short";
                return false;
            }
            format = u16(body);
            channels = u16(body + 2);
            rate = u32(body + 4);
            bits = u16(body + 14);
            if (format == kExtensible) {
                // The sub-format GUID fills bytes 24 to 39 of the chunk.
                if (length < 40) {
                    error = "the extensible format chunk is too short";
                    return false;
                }
                format = u16(body + 24); // the sub-format GUID starts with the format tag
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = body;
            dataBytes = length;
        }
        // The stored length leaves out the pad byte: a 5-byte chunk moves `at` by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (data == nullptr) {
        error = "no data chunk";
        return false;
    }
    const bool pcm16 = format == kPcm && bits == 16;
    const bool float32 = format == kFloat && bits == 32;
    if (!pcm16 && !float32) {
        error = "samples of format " + std::to_string(format) + " with " + std::to_string(bits) +
                " bits; clips must be 16-bit PCM or 32-bit float";
        return false;
    }
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels; clips must be mono or stereo";
        return false;
    }
    if (rate != SoundClip::kSampleRate) {
        error = "sample rate " + std::to_string(rate) + " Hz; clips must be " +
                std::to_string(SoundClip::kSampleRate) + " Hz";
        return false;
    }
    // The checks above leave 2, 4 or 8 bytes a frame, never 0. The division below drops an
    // incomplete last frame: 10 bytes of 16-bit stereo give 2 frames.
    const std::size_t frameBytes = std::size_t(channels) * (bits / 8);
    const std::size_t frames = dataBytes / frameBytes;
    // Tested before the resize, so the limit also bounds the memory a file can claim.
    if (frames > std::size_t(kMaxClipSeconds) * SoundClip::kSampleRate) {
        error = "longer than " + std::to_string(kMaxClipSeconds) + " seconds";
        return false;
    }
    clip.channels = channels;
    clip.samples.resize(frames * channels);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        if (pcm16) {
            const auto v = static_cast<std::int16_t>(u16(data + 2 * i));
            // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just below 1.
            clip.samples[i] = static_cast<float>(v) / 32768.0f;
        } else {
            // Copying the bits into a float avoids an unaligned or aliased read. Only a NaN
            // differs from itself, which is how the test below finds it; infinities fall to the
            // range limits.
            const std::uint32_t raw = u32(data + 4 * i);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            // Out-of-range or non-finite samples would blow up the mix: clamp them.
            clip.samples[i] = v != v ? 0.0f : v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
        }
    }
    return true;
}

} // namespace wb
