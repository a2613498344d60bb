// The mixer: where a voice is heard (pan and distance), that a voice lasts its clip to the
// sample, giving way when every voice is busy, mute without a click, and no allocation.
#include "engine/audio/Mixer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace wb::test {
namespace {

std::shared_ptr<const SoundClip> constantClip(std::size_t frames, float value = 0.5f) {
    auto clip = std::make_shared<SoundClip>();
    clip->samples.assign(frames, value);
    return clip;
}

// The listener at the origin facing +Z (its right is +X); the voice's level on each side.
TEST(Mixer, PansByTheSideAndFadesBeyondTheFullVolumeDistance) {
    const float c = std::sqrt(0.5f);
    struct Case {
        Vector3 at;
        float left, right;
    } cases[] = {
        {{0, 0, 3}, c, c},          // ahead, within 5 m: full, centred
        {{0, 0, -3}, c, c},         // behind sounds as ahead: no front/back cue
        {{4, 0, 0}, 0, 1},          // right
        {{-4, 0, 0}, 1, 0},         // left
        {{0, 0, 10}, c / 2, c / 2}, // twice the full-volume distance: half
        {{0, 0, 0}, c, c},          // on the listener
        {{0, 40, 0}, c / 8, c / 8}, // straight above, eight times as far: an eighth
    };
    for (const Case& k : cases) {
        Mixer m;
        m.start(constantClip(100, 1.0f), 1.0f, true, k.at, 5.0f);
        float out[2 * 64];
        m.render(out, 64);
        EXPECT_NEAR(out[0], k.left, 1e-5f) << k.at.x << "," << k.at.y << "," << k.at.z;
        EXPECT_NEAR(out[1], k.right, 1e-5f) << k.at.x << "," << k.at.y << "," << k.at.z;
    }
    // The listener's own turn counts: facing -Z, +X is to its left.
    Mixer m;
    m.setListener({{0, 0, 0}, {-1, 0, 0}});
    m.start(constantClip(100, 1.0f), 0.5f, true, {4, 0, 0}, 5.0f);
    m.start(constantClip(100, 1.0f), 0.25f, false, {100, 0, 0}, 5.0f); // unplaced: centred
    float out[2];
    m.render(out, 1);
    EXPECT_NEAR(out[0], 0.5f + 0.25f * c, 1e-5f);
    EXPECT_NEAR(out[1], 0.25f * c, 1e-5f);
}

TEST(Mixer, AVoiceSoundsItsClipToTheSampleThenFallsSilent) {
    Mixer m;
    const Mixer::VoiceId v = m.start(constantClip(1000), 1.0f, false, {}, 5.0f);
    std::vector<float> out(2 * 1500, -1.0f);
    m.render(out.data(), 700);
    EXPECT_TRUE(m.playing(v));
    m.render(out.data() + 2 * 700, 800); // the clip ends 300 frames into this block
    EXPECT_FALSE(m.playing(v));
    for (int i = 0; i < 1500; ++i) {
        EXPECT_EQ(out[2 * i] != 0.0f, i < 1000) << i;
    }
    EXPECT_EQ(m.voicesPlaying(), 0);
    m.stop(v); // an ended voice: nothing happens
    EXPECT_EQ(m.start(constantClip(0), 1, false, {}, 5), 0u) << "an empty clip plays nothing";

    // Skipping (nobody listens) moves voices on just the same.
    const Mixer::VoiceId w = m.start(constantClip(1000), 1.0f, false, {}, 5.0f);
    m.skip(999);
    EXPECT_TRUE(m.playing(w));
    m.skip(1);
    EXPECT_FALSE(m.playing(w));
}

TEST(Mixer, TheFirstStartedGivesWayWhenEveryVoiceIsBusy) {
    Mixer m;
    std::vector<Mixer::VoiceId> voices;
    voices.reserve(Mixer::kVoices);
    for (int i = 0; i < Mixer::kVoices; ++i) {
        voices.push_back(m.start(constantClip(10000), 1, false, {}, 5));
    }
    const Mixer::VoiceId extra = m.start(constantClip(10000), 1, false, {}, 5);
    EXPECT_FALSE(m.playing(voices[0]));
    EXPECT_TRUE(m.playing(voices[1]));
    EXPECT_TRUE(m.playing(extra));
    EXPECT_EQ(Mixer::slotOf(extra), Mixer::slotOf(voices[0]));
    m.stop(voices[0]); // the old id must not end the voice now in its slot
    EXPECT_TRUE(m.playing(extra));
}

TEST(Mixer, MuteGlidesToSilenceWithinABlockAndBack) {
    Mixer m;
    m.start(constantClip(10000, 1.0f), 1.0f, false, {}, 5.0f);
    float out[2 * 256];
    m.render(out, 256);
    m.setMasterGain(0);
    m.render(out, 256);
    EXPECT_GT(out[0], 0.6f) << "the glide starts where the level was";
    for (int i = 1; i < 256; ++i) {
        EXPECT_LE(out[2 * i], out[2 * (i - 1)]) << i;
        EXPECT_LT(out[2 * (i - 1)] - out[2 * i], 0.01f) << "no step: a click" << i;
    }
    m.render(out, 256);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[511], 0.0f);
    m.setMasterGain(1);
    m.render(out, 256);
    EXPECT_NEAR(out[510], std::sqrt(0.5f), 0.01f);
}

TEST(Mixer, StartingMovingAndMixingAllocateNothing) {
    Mixer m;
    auto clip = constantClip(48000);
    float out[2 * 800];
    m.render(out, 800);
    AllocationCounter counter;
    for (int frame = 0; frame < 100; ++frame) {
        for (int i = 0; i < 8; ++i) {
            const Mixer::VoiceId v = m.start(clip, 1, true, {float(i), 0, 5}, 5);
            m.move(v, {float(-i), 0, 5});
        }
        m.render(out, 800);
    }
    EXPECT_EQ(counter.count(), 0u);
}

} // namespace
} // namespace wb::test
