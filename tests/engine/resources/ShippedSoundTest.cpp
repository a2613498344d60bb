// The shipped sound clips: 48 kHz, of the lengths the scenes and the rules count on, never
// silent, with room before the mix clips.
#include "engine/EngineLog.h"
#include "engine/resources/DirectoryResources.h"
#include "platform/services/SoundClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace wb::test {
namespace {

TEST(ShippedSounds, EveryClipLoadsAndTheFootstepLastsAStepsSound) {
    EngineLog log;
    DirectoryResources assets{WB_ASSET_DIR, log};
    for (const char* name : {"footstep", "bite", "swipe", "roar", "jump", "land", "click"}) {
        auto clip = assets.load<SoundClip>(std::string("sounds/") + name);
        ASSERT_TRUE(clip) << name;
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
