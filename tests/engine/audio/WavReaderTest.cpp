// Reading WAV files: what the reader accepts, and what it refuses with one message.
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wb::test {
namespace {

using Bytes = std::vector<unsigned char>;

// Least significant byte first, as WAV stores numbers: 44100 in four bytes is 44 AC 00 00 in hex.
// `size` may be at most 4.
void put(Bytes& b, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) {
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
}
// Takes four characters and leaves the terminator out; `t` must not be shorter than that.
void tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<unsigned char>(t[i]));
    }
}

// Left at its defaults it gives a file the reader accepts, so a test names only what departs from
// them. Initialised by position: tag, channels, rate, bits.
struct Format {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 48000;
    std::uint16_t bits = 16;
};

// A WAV file: its format, a chunk the reader must skip, then `data`.
Bytes wav(const Format& f, const Bytes& data, bool withFormat = true, bool withData = true) {
    Bytes b;
    tag(b, "RIFF");
    put(b, 0, 4); // the reader does not trust the RIFF size
    tag(b, "WAVE");
    if (withFormat) {
        tag(b, "fmt ");
        put(b, 16, 4);
        put(b, f.tag, 2);
        put(b, f.channels, 2);
        put(b, f.rate, 4);
        // Bytes per second, then bytes per frame: stereo 32-bit float at 48000 gives 384000 and 8.
        put(b, f.rate * f.channels * f.bits / 8, 4);
        put(b, f.channels * f.bits / 8, 2);
        put(b, f.bits, 2);
    }
    tag(b, "LIST");
    // The size leaves out the pad byte that follows an odd chunk; the reader has to step over four
    // bytes here, not three, to find the next tag.
    put(b, 3, 4);
    b.insert(b.end(), {'a', 'b', 'c', 0}); // odd size: padded
    if (withData) {
        tag(b, "data");
        put(b, static_cast<std::uint32_t>(data.size()), 4);
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

// The two casts keep the sign's bit pattern in 16 bits, so -1 would be stored as FF FF.
Bytes pcm16(std::initializer_list<int> samples) {
    Bytes b;
    for (int s : samples) {
        put(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)), 2);
    }
    return b;
}

TEST(WavReader, ReadsPcmAndFloatSamples) {
    SoundClip mono;
    std::string error;
    const Bytes m = wav({}, pcm16({0, 16384, -32768, 32767}));
    ASSERT_TRUE(readWav(m.data(), m.size(), mono, error)) << error;
    EXPECT_EQ(mono.channels, 1);
    // The divisor is 32768 on both sides of zero: the lowest sample reaches -1 and the highest
    // stops just short of 1.
    EXPECT_EQ(mono.samples, (std::vector<float>{0, 0.5f, -1, 32767 / 32768.0f}));
    EXPECT_FLOAT_EQ(mono.length(), 4 / 48000.0f);

    Bytes floats;
    for (float v : {0.25f, -0.5f, 3.0f, -0.125f}) { // 3 is out of range: clamped
        std::uint32_t raw;
        // The bits of the float are what the file holds; converting the value to an integer would
        // lose the fraction.
        std::memcpy(&raw, &v, 4);
        put(floats, raw, 4);
    }
    SoundClip stereo;
    const Bytes s = wav({3, 2, 48000, 32}, floats);
    ASSERT_TRUE(readWav(s.data(), s.size(), stereo, error)) << error;
    EXPECT_EQ(stereo.channels, 2);
    EXPECT_EQ(stereo.frames(), 2u);
    EXPECT_EQ(stereo.samples, (std::vector<float>{0.25f, -0.5f, 1, -0.125f}));
}

TEST(WavReader, RefusesWhatIsNotAClipOfOursWithOneMessage) {
    const Bytes two = pcm16({1, 2});
    Bytes cut = wav({}, two);
    cut.resize(cut.size() - 1); // the data chunk claims one byte more than is there
    Bytes notWav = wav({}, two);
    // Overwrites the "WAVE" that follows the tag and the size, eight bytes in, and leaves "RIFF"
    // as it was.
    std::memcpy(notWav.data() + 8, "AVI ", 4);
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    } cases[] = {
        {"empty", {}, "not a WAV file (no RIFF/WAVE header)"},
        {"another RIFF", notWav, "not a WAV file (no RIFF/WAVE header)"},
        {"no format", wav({}, two, false), "no format chunk"},
        {"no data", wav({}, two, true, false), "no data chunk"},
        {"cut short", cut, "the \"data\" chunk runs past the end of the file"},
        {"44.1 kHz", wav({1, 1, 44100, 16}, two), "sample rate 44100 Hz; clips must be 48000 Hz"},
        {"8-bit", wav({1, 1, 48000, 8}, two),
         "samples of format 1 with 8 bits; clips must be 16-bit PCM or 32-bit float"},
        {"six channels", wav({1, 6, 48000, 16}, pcm16({1, 2, 3, 4, 5, 6})),
         "6 channels; clips must be mono or stereo"},
    };
    // Each case gets its own clip and error string, so a message left by an earlier case cannot
    // satisfy a later one.
    for (const Case& c : cases) {
        SoundClip clip;
        std::string error;
        EXPECT_FALSE(readWav(c.file.data(), c.file.size(), clip, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
    // Longer than a minute: refused before anything is decoded.
    Bytes header = wav({}, {});
    // The file ends with an empty data chunk, so its last four bytes are that chunk's size.
    const std::size_t sizeAt = header.size() - 4;
    const std::uint32_t tooLong = 61u * 48000u * 2u;
    for (int i = 0; i < 4; ++i) {
        header[sizeAt + i] = static_cast<unsigned char>(tooLong >> (8 * i));
    }
    // The bytes the size promises are really there; otherwise the file would also be cut short,
    // which is a different refusal.
    header.resize(header.size() + tooLong);
    SoundClip clip;
    std::string error;
    EXPECT_FALSE(readWav(header.data(), header.size(), clip, error));
    EXPECT_EQ(error, "longer than 60 seconds");
}

} // namespace
} // namespace wb::test
