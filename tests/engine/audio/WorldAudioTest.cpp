// The world's sound in game time: a source sounds in exactly the frames it reports playing,
// from the sample its frame starts at, whatever the frame times; voices follow their objects
// and are heard from the main camera; a steady frame with sound running allocates nothing.
#include "engine/audio/WorldAudio.h"
#include "engine/resources/DirectoryResources.h"
#include "platform/components/Camera.h"
#include "platform/components/SoundSource.h"
#include "platform/ui/UiButton.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace wb::test {
namespace {

// Keeps what was mixed (room made up front, so that keeping allocates nothing).
class KeptSound : public AudioSink {
public:
    // Interleaved left and right, and never cleared, so frame f of everything mixed so far is at 2
    // * f and 2 * f + 1.
    std::vector<float> samples;
    // Room for 30 seconds of stereo, 2,880,000 floats. A test that mixed more would make the
    // vector grow, and the allocation count would include it.
    KeptSound() { samples.reserve(2 * 48000 * 30); }
    void write(const float* stereo, int frames) override {
        samples.insert(samples.end(), stereo, stereo + 2 * frames);
    }
    std::size_t frames() const { return samples.size() / 2; }
    // Looks at frames from `from` up to but not including `to`, both channels, for anything other
    // than exact zero. A range past the end is cut to what was mixed, and an empty one counts as
    // silent, so a test must know that its range was mixed.
    bool silentBetween(std::size_t from, std::size_t to) const {
        for (std::size_t i = 2 * from; i < 2 * to && i < samples.size(); ++i) {
            if (samples[i] != 0.0f) {
                return false;
            }
        }
        return true;
    }
};

// Calls `act` in every frame step, with the frame's number.
class FrameAction : public Component {
public:
    // Has to be set before the first frame step: calling an empty std::function throws.
    std::function<void(std::uint64_t)> act;
    void onFrame() override { act(runtime().clock().frameCount()); }
};

// Every sample is 0.5, so a sounding voice leaves no zeros of its own in the mix, and silence or
// sound marks its start and end to the sample.
std::shared_ptr<SoundClip> constantClip(std::size_t frames) {
    auto clip = std::make_shared<SoundClip>();
    clip->samples.assign(frames, 0.5f);
    return clip;
}

// A world with its sound wired to a recorder. Members are destroyed in reverse order, so `audio`
// goes before the `assets` and the world it was built on.
struct SoundWorld {
    TestWorld tw;
    DirectoryResources assets{WB_ASSET_DIR, tw.world.services().engineLog()};
    WorldAudio audio{tw.world, assets};
    KeptSound heard;
    SceneObject* camera = nullptr;

    SoundWorld() {
        tw.world.services().setAudio(&audio);
        audio.addSink(heard);
        // Mixing hangs on the frame-shown hook, so a test only steps the world and finds that
        // frame's sound in `heard`.
        tw.world.addFrameShownHook([this] { audio.endFrame(); });
    }
    // The world outlives `audio`, so the service pointer is cleared before it could dangle.
    ~SoundWorld() { tw.world.services().setAudio(nullptr); }
    // The start of frame `t`'s mix: what the mix and the sources count from.
    static std::size_t sampleAt(double t) {
        // Rounds the absolute time instead of adding up rounded frame lengths, so errors do not
        // build up. At 0.0131 s a frame is 628.8 samples: frames start at 0, 629, 1258 and 1886,
        // and so last 629, 629 and 628 samples.
        return static_cast<std::size_t>(std::llround(t * 48000));
    }
};

TEST(WorldAudio, ASourceIsPlayingInExactlyTheFramesItsClipSounds) {
    // Frame times that put frame starts between samples, and a clip that ends inside a frame.
    for (float dt : {1.0f / 60, 0.0131f, 1.0f / 30}) {
        // These are 800, 628.8 and 1600 samples a frame. At 800, the 9601-sample clip fills twelve
        // frames and one sample of a thirteenth, so that last frame must still report playing.
        SoundWorld w;
        SoundSource* source = nullptr;
        w.tw.scene("Level", [&](World& world) {
            SceneObject& o = world.createObject("Speaker");
            source = &o.addComponent<SoundSource>();
            source->setClip(constantClip(9601)); // 0.2 s and a sample
            o.addComponent<FrameAction>().act = [&](std::uint64_t frame) {
                // At the shortest frame time the clip touches 16 frames, so the play at 7 is long
                // over by 40 and the second is a fresh start.
                if (frame == 7 || frame == 40) {
                    source->play();
                }
            };
        });
        std::vector<std::pair<std::size_t, std::size_t>> spans; // each frame's mixed span
        std::vector<bool> playing;
        for (int f = 0; f < 70; ++f) {
            w.tw.step(dt);
            const double start = w.tw.world.services().frameClock().preciseTime();
            spans.emplace_back(SoundWorld::sampleAt(start), SoundWorld::sampleAt(start + dt));
            playing.push_back(source->isPlaying());
        }
        // The mix ends exactly where the last frame does: no sample is lost or mixed twice over
        // the 70 frames.
        ASSERT_EQ(w.heard.frames(), spans.back().second);
        for (std::size_t f = 0; f < spans.size(); ++f) {
            // Checked both ways: a frame that reports playing has sound in its span, and one that
            // does not is wholly silent.
            EXPECT_EQ(playing[f], !w.heard.silentBetween(spans[f].first, spans[f].second))
                << "dt " << dt << ", frame " << f;
        }
        // Pins both edges to one sample: silent just before the frame's start, sounding on its
        // first sample, still sounding on the clip's last at start + 9600, and silent on the next.
        for (std::size_t start : {spans[7].first, spans[40].first}) {
            EXPECT_TRUE(w.heard.silentBetween(start - 1, start)) << "dt " << dt;
            EXPECT_FALSE(w.heard.silentBetween(start, start + 1)) << "onset, dt " << dt;
            EXPECT_FALSE(w.heard.silentBetween(start + 9600, start + 9601)) << "dt " << dt;
            EXPECT_TRUE(w.heard.silentBetween(start + 9601, start + 9602)) << "end, dt " << dt;
        }
    }
}

TEST(WorldAudio, VoicesFollowTheirObjectAndAreHeardFromTheMainCamera) {
    SoundWorld w;
    SceneObject* bee = nullptr;
    SoundSource* buzz = nullptr;
    w.tw.scene("Level", [&](World& world) {
        SceneObject& cam = world.createObject("Camera");
        cam.addComponent<Camera>();
        cam.transform().setLocalPosition({0, 0, -10});
        bee = &world.createObject("Bee");
        bee->transform().setLocalPosition({-3, 0, 0});
        buzz = &bee->addComponent<SoundSource>();
        buzz->setClip(constantClip(48000));
        bee->addComponent<FrameAction>().act = [&](std::uint64_t frame) {
            if (frame == 0) {
                buzz->play();
            }
            // Left of the camera, across to its right in half a second.
            bee->transform().setLocalPosition({-3 + 6 * std::min(1.0f, frame / 30.0f), 0, 0});
        };
    });
    w.tw.steps(40);
    // Right minus left: below zero the sound is more to the left, above zero more to the right.
    auto side = [&](std::size_t frame) {
        return w.heard.samples[2 * frame + 1] - w.heard.samples[2 * frame];
    };
    EXPECT_LT(side(100), -0.05f) << "starts on the left";
    // Frame 35 at 800 samples a frame, five frames after the bee has stopped on the right and well
    // inside its 48000-sample clip.
    EXPECT_GT(side(35 * 800), 0.05f) << "ends on the right";
    // The object moves once a frame, so gains that jumped with it would show as a step every 800
    // samples; they have to be spread over the block.
    for (std::size_t f = 1; f < 40 * 800; ++f) {
        ASSERT_LT(std::abs(side(f) - side(f - 1)), 1e-3f) << "moving glides: " << f;
    }
    // Only 32000 of the clip's 48000 samples have been mixed by now, so the silence checked below
    // comes from the object's end and not the clip's.
    bee->destroy();
    w.tw.steps(2);
    const std::size_t end = w.heard.frames();
    EXPECT_TRUE(w.heard.silentBetween(end - 800, end)) << "a voice whose object is gone stops";
}

TEST(WorldAudio, OneShotsAndInterfaceSoundsPlayPackagedClipsByName) {
    SoundWorld w;
    w.tw.scene("Level", [&](World& world) {
        world.createObject("Camera").addComponent<Camera>();
        world.createObject("Actor").addComponent<FrameAction>().act = [&](std::uint64_t frame) {
            if (frame == 1) {
                w.audio.playOneShot("sounds/bite", {20, 0, 0}, 1.0f); // far right
                w.audio.playInterface("sounds/click", 1.0f);
                w.audio.playOneShot("sounds/nothing", {}, 1.0f);
                w.audio.playOneShot("sounds/nothing", {}, 1.0f);
            }
        };
    });
    w.tw.steps(60);
    EXPECT_TRUE(w.heard.silentBetween(0, 800));
    EXPECT_EQ(w.tw.countLogged("no sound \"sounds/nothing\" in the assets"), 1) << "told once";
    // The click is centred and over in 50 ms; the bite is to the right and fades with distance.
    float left = 0, right = 0;
    // Frame 1 starts at sample 800 and the click gets 2400 samples, 50 ms, so from here on the
    // bite is heard alone.
    for (std::size_t f = 800 + 2400; f < w.heard.frames(); ++f) {
        left = std::max(left, std::abs(w.heard.samples[2 * f]));
        right = std::max(right, std::abs(w.heard.samples[2 * f + 1]));
    }
    EXPECT_LT(left, 0.01f);
    EXPECT_GT(right, 0.1f);
    // The bound works out at 0.235; its 5 / 20 is the fade with distance, a quarter of the level
    // at 20 units.
    EXPECT_LT(right, 0.9f * 5 / 20 + 0.01f);
}

TEST(WorldAudio, AButtonClicksWhenItActsAndOnlyThen) {
    SoundWorld w;
    UiButton* button = nullptr;
    int clicks = 0;
    w.tw.scene("Menu", [&](World& world) {
        button = &world.createObject("Play").addComponent<UiButton>();
        button->addClickCall([&] { ++clicks; });
    });
    w.tw.step();
    button->interactable = false;
    button->click();
    w.tw.steps(5);
    EXPECT_TRUE(w.heard.silentBetween(0, w.heard.frames())) << "a button that does nothing";
    button->interactable = true;
    const std::size_t before = w.heard.frames();
    button->click();
    // Five steps mix 4000 samples, so the last check below still has 1600 samples after the
    // click's 2400 to find silent.
    w.tw.steps(5);
    // One call in all, so the click on the disabled button did not reach the callback either.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(w.heard.silentBetween(before, before + 100));
    EXPECT_TRUE(w.heard.silentBetween(before + 2400, w.heard.frames())) << "a click is short";
}

TEST(WorldAudio, ASteadyFrameWithEightVoicesSoundingAllocatesNothing) {
    SoundWorld w;
    std::vector<SoundSource*> sources;
    SceneObject* cam = nullptr;
    // Loaded before counting starts, so the file's own allocations stay out of the count.
    auto step = w.assets.load<SoundClip>("sounds/footstep");
    w.tw.scene("Level", [&](World& world) {
        cam = &world.createObject("Camera");
        cam->addComponent<Camera>();
        for (int i = 0; i < 8; ++i) {
            SceneObject& o = world.createObject("Source");
            o.transform().setLocalPosition({float(i) - 4, 0, 5});
            auto& s = o.addComponent<SoundSource>();
            s.setClip(step);
            sources.push_back(&s);
        }
        world.createObject("Director").addComponent<FrameAction>().act = [&](std::uint64_t f) {
            // Every source restarts now and then; a one-shot and a click come by too.
            sources[f % 8]->play();
            if (f % 25 == 0) {
                w.audio.playOneShot("sounds/land", {0, 0, 3}, 1.0f);
                w.audio.playInterface("sounds/click", 1.0f);
            }
            // Moves the listener in every frame, so the sources' places relative to it keep
            // changing while allocations are counted.
            cam->transform().setLocalPosition({std::sin(float(f) * 0.05f), 0, 0});
        };
    });
    // Warm-up: in 30 frames every source has started at least three times, and the one-shot and
    // the click have played at frames 0 and 25, so first-use work is done before the counter
    // exists.
    w.tw.steps(30);
    AllocationCounter counter;
    w.tw.steps(200);
    EXPECT_EQ(counter.count(), 0u);
    // Shows that the zero above was measured with sound running and not in a silent world.
    EXPECT_GE(w.audio.mixer().voicesPlaying(), 8);
}

} // namespace
} // namespace wb::test
