// WAV files in and out: what the reader accepts and refuses (each refusal one message), what the
// writer leaves on disk, and the shipped clips.
#include "engine/EngineLog.h"
#include "engine/audio/WavReader.h"
#include "engine/audio/WavWriter.h"
#include "engine/resources/DirectoryResources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace wb::test {
namespace {

using Bytes = std::vector<unsigned char>;

// Appends the low `size` bytes of `v`, least significant first, which is the order RIFF numbers
// use: put(b, 48000, 4) adds 80 BB 00 00 in hex. `size` must not exceed 4, as a shift by 32 or
// more on a 32-bit value is undefined.
void put(Bytes& b, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) {
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
}
// Copies exactly four characters and no terminator, so `t` needs at least four; that is why "fmt "
// carries its trailing space.
void tag(Bytes& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// The defaults describe a clip the reader accepts, so wav({}, ...) is the good file and a refusal
// case changes just the field it is about. The cases fill it by position, so the order of the
// fields matters.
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
        // Bytes per second, multiplied out before the division: 48000 * 1 * 16 / 8 = 96000 for the
        // defaults. The next field is the bytes of one frame, 2 for the defaults and 8 for stereo
        // float.
        put(b, f.rate * f.channels * f.bits / 8, 4);
        put(b, f.channels * f.bits / 8, 2);
        put(b, f.bits, 2);
    }
    tag(b, "LIST");
    // The size counts the three letters but not the pad byte, because RIFF chunks begin at even
    // offsets. A reader that moved on by 3 would land on the pad and miss the "data" tag behind
    // it.
    put(b, 3, 4);
    b.insert(b.end(), {'a', 'b', 'c', 0}); // odd size: padded
    if (withData) {
        tag(b, "data");
        // With empty `data` this size field is the last four bytes of the file, which the too-long
        // case below relies on.
        put(b, static_cast<std::uint32_t>(data.size()), 4);
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

// Goes through int16_t and then uint16_t to keep the two's complement bit pattern: -32768 becomes
// 0x8000, stored as 00 80.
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
    // Samples are divided by 32768, so 16384 gives 0.5, -32768 gives exactly -1 and 32767 stays
    // just below 1. These values are all exact in a float, so they can be compared with ==.
    EXPECT_EQ(mono.samples, (std::vector<float>{0, 0.5f, -1, 32767 / 32768.0f}));
    EXPECT_FLOAT_EQ(mono.length(), 4 / 48000.0f);

    Bytes floats;
    for (float v : {0.25f, -0.5f, 3.0f, -0.125f}) { // 3 is out of range: clamped
        std::uint32_t raw;
        // Copies the float's bits so that they can be written byte by byte: 0.25f is 0x3E800000
        // and lands as 00 00 80 3E.
        std::memcpy(&raw, &v, 4);
        put(floats, raw, 4);
    }
    SoundClip stereo;
    // Format tag 3 is IEEE float in WAV files. Four samples over two channels make two frames.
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
    // Offset 8 lies behind "RIFF" and its size, so this replaces "WAVE": the container is still
    // RIFF but holds another kind of content.
    std::memcpy(notWav.data() + 8, "AVI ", 4);
    // `message` is compared whole, so a change of wording in the reader has to be made here too.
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
    for (const Case& c : cases) {
        SoundClip clip;
        std::string error;
        EXPECT_FALSE(readWav(c.file.data(), c.file.size(), clip, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
    // Longer than a minute: refused before anything is decoded.
    Bytes header = wav({}, {});
    const std::size_t sizeAt = header.size() - 4;
    // 61 seconds of 16-bit mono, 5,856,000 bytes: one second over the limit.
    const std::uint32_t tooLong = 61u * 48000u * 2u;
    for (int i = 0; i < 4; ++i) {
        header[sizeAt + i] = static_cast<unsigned char>(tooLong >> (8 * i));
    }
    // Adds as many bytes as the patched size claims, so the file is not cut short and its length
    // is the one ground for refusing it.
    header.resize(header.size() + tooLong);
    SoundClip clip;
    std::string error;
    EXPECT_FALSE(readWav(header.data(), header.size(), clip, error));
    EXPECT_EQ(error, "longer than 60 seconds");
}

TEST(WavWriter, WritesWhatTheReaderReadsBackAndRefusesABadPath) {
    // The process id keeps test processes that run at the same time off each other's file.
    const std::string path = ::testing::TempDir() + "wb-wav-" + std::to_string(::getpid()) + ".wav";
    std::vector<float> stereo(2 * 3000);
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        // Even indices are the left channel and odd ones the right, so the two sides of a frame
        // differ by 0.01, far more than the tolerance below; swapped channels would show.
        stereo[i] = static_cast<float>(i % 200) / 100.0f - 1.0f; // a ramp in [-1, 1)
    }
    stereo[0] = 5.0f; // beyond full scale: clipped, not wrapped
    {
        WavWriter out;
        std::string error;
        ASSERT_TRUE(out.open(path, error)) << error;
        out.write(stereo.data(), 1000);
        // The pointer counts floats and the second argument counts frames: the first 1000 frames
        // used 2000 floats.
        out.write(stereo.data() + 2000, 2000); // across the writer's own blocks
        // The file has to be closed before it is read back below, so that everything written is on
        // disk.
        EXPECT_TRUE(out.close());
    }
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size(), 44u + 3000u * 4u) << "a plain 44-byte header, then the samples";
    SoundClip back;
    std::string error;
    ASSERT_TRUE(readWav(bytes.data(), bytes.size(), back, error)) << error;
    ASSERT_EQ(back.channels, 2);
    ASSERT_EQ(back.frames(), 3000u);
    EXPECT_NEAR(back.samples[0], 1.0f, 1e-4f);
    // Starts at 1 because sample 0 was clipped and is checked on its own. The step of 97 is odd,
    // so the checked samples alternate between left and right.
    for (std::size_t i = 1; i < stereo.size(); i += 97) {
        EXPECT_NEAR(back.samples[i], stereo[i], 2.0f / 32767) << i; // rounding, 32767 vs 32768
    }
    std::filesystem::remove(path);

    WavWriter bad;
    EXPECT_FALSE(bad.open("/nonexistent-folder/x.wav", error));
    EXPECT_EQ(error, "cannot write the audio file /nonexistent-folder/x.wav: No such file or "
                     "directory");
}

// The shipped clips: 48 kHz, of the lengths the scenes and the rules count on, never silent.
TEST(ShippedSounds, EveryClipLoadsAndTheFootstepLastsAStepsSound) {
    EngineLog log;
    DirectoryResources assets{WB_ASSET_DIR, log};
    for (const char* name : {"footstep", "bite", "swipe", "roar", "jump", "land", "click"}) {
        auto clip = assets.load<SoundClip>(std::string("sounds/") + name);
        ASSERT_TRUE(clip) << name;
        // The loudest sample by magnitude, whichever its sign.
        float peak = 0;
        for (float s : clip->samples) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.5f) << name;
        EXPECT_LE(peak, 0.95f) << name << ": room before the mix clips";
    }
    auto step = assets.load<SoundClip>("sounds/footstep");
    EXPECT_EQ(step->frames(), 16800u) << "0.35 s, as the levels' footstep pacing was tuned";
    EXPECT_GT(std::abs(step->samples[0]), 0.5f) << "it starts on the paw's contact";
}

} // namespace
} // namespace wb::test
