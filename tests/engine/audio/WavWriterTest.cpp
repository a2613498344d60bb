// Writing WAV files: what the writer leaves on disk reads back as it was mixed; a bad path is
// refused with one message.
#include "engine/audio/WavWriter.h"
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace wb::test {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(WavWriter, WritesWhatTheReaderReadsBackAndRefusesABadPath) {
    const std::string path = ::testing::TempDir() + "wb-wav-" + std::to_string(::getpid()) + ".wav";
    std::vector<float> stereo(2 * 3000);
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        stereo[i] = static_cast<float>(i % 200) / 100.0f - 1.0f; // a ramp in [-1, 1)
    }
    stereo[0] = 5.0f; // beyond full scale: clipped, not wrapped
    {
        WavWriter out;
        std::string error;
        ASSERT_TRUE(out.open(path, error)) << error;
        out.write(stereo.data(), 1000);
        out.write(stereo.data() + 2000, 2000); // across the writer's own blocks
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
    for (std::size_t i = 1; i < stereo.size(); i += 97) {
        EXPECT_NEAR(back.samples[i], stereo[i], 2.0f / 32767) << i; // rounding, 32767 vs 32768
    }
    std::filesystem::remove(path);

    WavWriter bad;
    EXPECT_FALSE(bad.open("/nonexistent-folder/x.wav", error));
    EXPECT_EQ(error, "cannot write the audio file /nonexistent-folder/x.wav: No such file or "
                     "directory");
}

} // namespace
} // namespace wb::test
