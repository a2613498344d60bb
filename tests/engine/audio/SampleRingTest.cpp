// The queue between the game and an audio device's callback: frames come out in order and whole
// across threads; a full queue loses the newest, a late reader can drop the oldest.
#include "engine/audio/SampleRing.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace wb::test {
namespace {

TEST(SampleRing, FramesArriveInOrderAcrossThreads) {
    SampleRing ring(1000);
    constexpr int kFrames = 200000;
    std::thread producer([&] {
        float block[2 * 128];
        for (int sent = 0; sent < kFrames;) {
            const int n = std::min(128, kFrames - sent);
            for (int i = 0; i < n; ++i) {
                block[2 * i] = static_cast<float>(sent + i);
                block[2 * i + 1] = -static_cast<float>(sent + i);
            }
            sent += static_cast<int>(ring.push(block, static_cast<std::size_t>(n)));
        }
    });
    std::vector<float> got;
    float block[2 * 300];
    while (got.size() < 2u * kFrames) {
        const std::size_t n = ring.pop(block, 300);
        got.insert(got.end(), block, block + 2 * n);
    }
    producer.join();
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_EQ(got[2 * i], static_cast<float>(i));
        ASSERT_EQ(got[2 * i + 1], -static_cast<float>(i));
    }
}

TEST(SampleRing, AFullQueueTakesWhatFitsAndTheReaderCanCatchUp) {
    SampleRing ring(4);
    const float six[12] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    EXPECT_EQ(ring.push(six, 6), 4u);
    ring.dropOldest(1);
    float out[8];
    EXPECT_EQ(ring.pop(out, 4), 1u);
    EXPECT_EQ(out[0], 3.0f) << "the newest frame stays";
    EXPECT_EQ(ring.pop(out, 4), 0u);
}

} // namespace
} // namespace wb::test
