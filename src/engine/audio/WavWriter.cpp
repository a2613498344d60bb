#include "engine/audio/WavWriter.h"

#include "platform/services/SoundClip.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace wb {

namespace {

// A RIFF file counts its size in 32 bits: stop before the sizes would wrap.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
// A chunk's four-letter name, without the text's terminating zero.
void putTag(unsigned char* p, const char (&tag)[5]) {
    std::copy_n(tag, 4, p);
}
void put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

} // namespace

WavWriter::~WavWriter() {
    // The result is lost here, so a caller that needs it calls `close` first.
    close();
}

bool WavWriter::open(const std::string& path, std::string& error) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        error = "cannot write the audio file " + path + ": " + std::strerror(errno);
        return false;
    }
    frames_ = 0;
    failed_ = false;
    writeHeader();
    return true;
}

void WavWriter::writeHeader() {
    const std::uint64_t dataBytes = frames_ * 4;
    unsigned char h[44];
    putTag(h, "RIFF");
    put32(h + 4, static_cast<std::uint32_t>(36 + dataBytes));
    putTag(h + 8, "WAVE");
    putTag(h + 12, "fmt ");
    put32(h + 16, 16);
    put16(h + 20, 1); // PCM
    put16(h + 22, 2);
    put32(h + 24, SoundClip::kSampleRate);
    put32(h + 28, SoundClip::kSampleRate * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    putTag(h + 36, "data");
    put32(h + 40, static_cast<std::uint32_t>(dataBytes));
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) {
        failed_ = true;
    }
}

void WavWriter::write(const float* stereo, int frames) {
    if (file_ == nullptr || failed_) {
        return;
    }
    while (frames > 0) {
        int n = frames < 1024 ? frames : 1024;
        if ((frames_ + std::uint64_t(n)) * 4 > kMaxDataBytes) {
            // Cuts the piece to the whole frames that still fit; with no room left, the rest is
            // dropped without setting `failed_`.
            n = static_cast<int>(kMaxDataBytes / 4 - frames_);
            if (n <= 0) {
                return;
            }
        }
        for (int i = 0; i < 2 * n; ++i) {
            float v = stereo[i];
            // Clamping comes before scaling, so the result stays within -32767..32767 and cannot
            // wrap in 16 bits.
            v = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
            block_[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
        }
        // The file is little-endian, as every machine we build for.
        if (std::fwrite(block_, 4, static_cast<std::size_t>(n), file_) !=
            static_cast<std::size_t>(n)) {
            failed_ = true;
            return;
        }
        frames_ += static_cast<std::uint64_t>(n);
        stereo += 2 * n;
        frames -= n;
    }
}

bool WavWriter::close() {
    if (file_ == nullptr) {
        return true;
    }
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0;
    if (ok) {
        writeHeader();
        ok = !failed_;
    }
    // `fclose` stands first so that the file is closed even when `ok` is already false; it also
    // flushes buffered data, so its failure counts.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok;
}

} // namespace wb
