// What the audio device is given: SDL's disk driver stands in for a device and keeps every
// sample it was handed. A game that keeps up (as one at realtime pace does) is heard in order,
// unaltered, never twice, and nearly whole (a starved moment is silence, not noise).
#include "app/display/SdlAudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>
#include <vector>

namespace wb::test {
namespace {

TEST(SdlAudioOutput, TheDeviceHearsWhatTheGameMixedInOrder) {
    const std::filesystem::path raw = std::filesystem::temp_directory_path() /
                                      ("wildbeast-device-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "21", 1); // about the time a device takes for 1024 frames
    constexpr int kBlock = 800;            // a frame's mix at 60 frames a second
    constexpr int kBlocks = 45;
    {
        std::string error;
        auto out = SdlAudioOutput::open(error);
        ASSERT_NE(out, nullptr) << error;
        // Every sample of the mix a value of its own: n / 2^20, exact in a float.
        std::vector<float> block(2 * kBlock);
        for (int b = 0; b < kBlocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const float n = static_cast<float>(b * kBlock + i + 1);
                block[2 * i] = n / 1048576.0f;
                block[2 * i + 1] = -n / 1048576.0f;
            }
            out->write(block.data(), kBlock);
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the rest drains
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");

    std::ifstream in(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(raw);
    std::vector<float> heard(bytes.size() / sizeof(float));
    std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(float));
    float last = 0;
    std::size_t sounded = 0;
    for (std::size_t i = 0; i + 1 < heard.size(); i += 2) {
        if (heard[i] == 0.0f) {
            ASSERT_EQ(heard[i + 1], 0.0f);
            continue; // silence while the queue gathers (or ran dry)
        }
        ASSERT_EQ(heard[i + 1], -heard[i]) << "the sides stay together, frame " << i / 2;
        ASSERT_GT(heard[i], last) << "in order and never twice, frame " << i / 2;
        last = heard[i];
        ++sounded;
    }
    EXPECT_GE(sounded, std::size_t(kBlocks * kBlock) * 9 / 10);
}

} // namespace
} // namespace wb::test
