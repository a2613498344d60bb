// Clip speed, flashlight, footsteps and billboards in a real level.
#include "CreatureFixture.h"
#include "creature/LookAtCam.h"
#include "creature/Wolf_ctrl.h"
#include "creature/animSpeed.h"
#include "creature/flashLight.h"
#include "creature/footsteps.h"
#include "engine/input/ScriptedInput.h"
#include "platform/components/Camera.h"
#include "platform/components/ClipPlayer.h"
#include "platform/components/LightSource.h"
#include "platform/components/SoundSource.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

// The speed factor is the clip's playback speed: the playing clip (the player's first) moves on
// by s times the frame time each frame.
TEST(AnimSpeed, SetsTheNamedClipsSpeedOnceAtStart) {
    // At 1.0 the factor equals the clip's own speed and would hide an effect that does nothing;
    // 0.2 shows that it is applied.
    for (float s : {0.2f, 1.0f}) {
        TestWorld tw;
        ClipPlayer* clips = nullptr;
        animSpeed* effect = nullptr;
        tw.scene("Level", [&](World& w) {
            SceneObject& o = w.createObject("Wolf");
            clips = &o.addComponent<ClipPlayer>();
            clips->clips = {{"idle", 2.0f, 1.0f}, {"walk", 1.0f, 1.0f}};
            effect = &o.addComponent<animSpeed>();
            effect->clipName = "idle";
            effect->s = s;
        });
        tw.step();
        EXPECT_FLOAT_EQ(clips->state("idle")->speed, s);
        EXPECT_FLOAT_EQ(clips->state("walk")->speed, 1.0f);
        effect->s = 3.0f;
        tw.step();
        EXPECT_FLOAT_EQ(clips->state("idle")->speed, s) << "later changes have no effect";
        tw.steps(30);
        // All 1 + 1 + 30 = 32 frames ran at the start value of `s`: for 0.2 that is 32 / 60 * 0.2,
        // about 0.107. So the speed is set before the first frame's playback, and the later 3.0
        // never reaches the clip.
        EXPECT_NEAR(clips->state("idle")->time, 32 * TestWorld::kFrameTime * s, 1e-5f);
        EXPECT_EQ(clips->state("walk")->time, 0.0f) << "only the first clip plays";
    }
}

TEST(FlashLight, TogglesOnThePressOnly) {
    TestWorld tw;
    LightSource* light = nullptr;
    tw.scene("Level", [&](World& w) {
        SceneObject& o = w.createObject("Wolf");
        light = &o.addComponent<LightSource>();
        o.addComponent<flashLight>();
    });
    tw.step();
    ASSERT_TRUE(light->enabled());
    tw.input().hold(Key::KeyF);
    // Ten is even on purpose useful: a toggle in every held frame would end with the light on
    // again and fail the check.
    tw.steps(10);
    EXPECT_FALSE(light->enabled()) << "held for ten frames: one toggle";
    tw.input().release(Key::KeyF);
    // The released key gets a frame of its own, so that the tap after it counts as a new press.
    tw.step();
    tw.input().tap(Key::KeyF);
    tw.step();
    EXPECT_TRUE(light->enabled()) << "pressed twice: as it began";
}

TEST(FlashLight, DoesNothingWithoutALight) {
    TestWorld tw;
    tw.scene("Level", [&](World& w) { w.createObject("Wolf").addComponent<flashLight>(); });
    // The key goes down before the first step, so the press falls in the very frame in which the
    // component starts.
    tw.input().tap(Key::KeyF);
    tw.steps(2); // must not crash
}

// The toggle is guarded by the light's liveness: with no light on its object every press is a
// no-op, the flashlight keeps running, and other lights are left alone.
TEST(FlashLight, PressesWithoutALiveLightTouchNothing) {
    TestWorld tw;
    flashLight* lamp = nullptr;
    LightSource* other = nullptr;
    tw.scene("Level", [&](World& w) {
        lamp = &w.createObject("Wolf").addComponent<flashLight>();
        // This light sits on another object: a lookup that searched beyond its own object would
        // switch it off.
        other = &w.createObject("Sun").addComponent<LightSource>();
    });
    for (int i = 0; i < 4; ++i) {
        tw.input().tap(Key::KeyF);
        tw.step();
        ASSERT_TRUE(lamp->started());
        EXPECT_TRUE(other->enabled()) << "press " << i;
    }
    EXPECT_TRUE(lamp->activeAndEnabled());
}

// A walker whose speed the test dictates, with a sound of chosen length wired to the footsteps
// component. The tests change the speed, step the world and read how often the sound was played.
struct Steps {
    TestWorld tw;
    SpyMover* mover = nullptr;
    SoundSource* sound = nullptr;
    footsteps* steps = nullptr;
    Vector3 speed;

    // SpyMover reports zero velocity whatever its moves, which would keep the footsteps silent, so
    // the velocity is overridden with a value the test sets.
    class ConstantMover : public SpyMover {
    public:
        Vector3 v;
        Vector3 velocity() const override { return v; }
    };

    explicit Steps(float clipLength) {
        auto clip = std::make_shared<SoundClip>();
        clip->samples.assign(static_cast<std::size_t>(clipLength * SoundClip::kSampleRate), 0.1f);
        tw.scene("Level", [&](World& w) {
            SceneObject& o = w.createObject("Wolf");
            mover = &o.addComponent<ConstantMover>();
            sound = &o.addComponent<SoundSource>();
            sound->setClip(clip);
            steps = &o.addComponent<footsteps>();
            steps->a = sound->ref<SoundSource>();
        });
    }
    // The cast is valid because the constructor adds a ConstantMover and nothing else is stored in
    // `mover`.
    void setSpeed(float s) { static_cast<ConstantMover*>(mover)->v = {0, 0, s}; }
};

TEST(Footsteps, CountdownOnTheFixedStepAndASpeedAboveAFifth) {
    Steps s(0.1f);
    s.setSpeed(0.2f); // exactly 0.2: never a footstep
    s.tw.steps(100);
    EXPECT_EQ(s.sound->playCount(), 0);
    // The countdown starts at 1 and loses 0.02 a frame even when nobody walks, so after 100 frames
    // it stands at -1.
    EXPECT_NEAR(s.steps->countdown(), 1.0f - 100 * 0.02f, 1e-4f) << "not clamped while still";

    s.setSpeed(1.0f);
    s.tw.step();
    EXPECT_EQ(s.sound->playCount(), 1) << "the overdue countdown plays at once";
    // About 1 / 0.02 = 50 frames until the countdown is due again (50 or 51, as the float
    // subtractions round), whatever the frame time.
    int frames = 0;
    // The limit of 100 ends the loop if no step comes. Frame times alternate between 0.001 and
    // 0.05 s, so a countdown on frame time would be due after about 40 frames, below the range
    // accepted here.
    while (s.sound->playCount() == 1 && frames < 100) {
        s.tw.step(frames % 2 ? 0.05f : 0.001f);
        ++frames;
    }
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 51);
}

TEST(Footsteps, NeverWhileThePreviousStepSounds) {
    Steps s(2.0f); // a two-second footstep sound
    s.setSpeed(1.0f);
    // The first countdown ends at frame 50 or 51, so the sound starts just before this check and
    // lasts 120 frames, to about frame 170.
    s.tw.steps(52);
    EXPECT_EQ(s.sound->playCount(), 1);
    s.tw.steps(60); // the countdown is long due, but the sound still plays
    EXPECT_EQ(s.sound->playCount(), 1);
    // This reaches frame 182. The sound has ended and the countdown is overdue, so the second step
    // follows at once.
    s.tw.steps(70);
    EXPECT_EQ(s.sound->playCount(), 2);
}

// The up hint `v` decides where the billboard's up axis leans.
TEST(LookAtCam, TheUpHintDecidesWhereUpLeans) {
    struct Case {
        Vector3 v;
        Vector3 up;
    } cases[] = {
        {{0, 1, 0}, {0, 1, 0}},
        {{1, 0, 0}, {1, 0, 0}},
        {{0, -1, 0}, {0, -1, 0}},
        {{1, 1, 0}, Vector3(1, 1, 0).normalized()},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        SceneObject* board = nullptr;
        tw.scene("Level", [&](World& w) {
            SceneObject& cam = w.createObject("Camera");
            cam.addComponent<Camera>();
            // The camera lies along +Z from the billboard, so hints in the XY plane are at right
            // angles to the view and up should equal the normalized hint: (1, 1, 0) gives about
            // (0.707, 0.707, 0).
            cam.transform().setLocalPosition({0, 0, 10});
            board = &w.createObject("Billboard");
            board->addComponent<LookAtCam>().v = c.v;
        });
        tw.step();
        const Vector3 up = board->transform().up();
        EXPECT_NEAR(board->transform().forward().z, 1.0f, 1e-4f);
        EXPECT_NEAR(up.x, c.up.x, 1e-4f) << c.v.x << "," << c.v.y;
        EXPECT_NEAR(up.y, c.up.y, 1e-4f) << c.v.x << "," << c.v.y;
    }
}

TEST(LookAtCam, FacesTheMainCamera) {
    TestWorld tw;
    SceneObject* board = nullptr;
    SceneObject* cam = nullptr;
    tw.scene("Level", [&](World& w) {
        cam = &w.createObject("Camera");
        cam->addComponent<Camera>();
        cam->transform().setLocalPosition({10, 5, 0});
        board = &w.createObject("Billboard");
        board->addComponent<LookAtCam>();
    });
    tw.step();
    Vector3 f = board->transform().forward();
    Vector3 expected = Vector3(10, 5, 0).normalized();
    EXPECT_NEAR(f.x, expected.x, 1e-4f);
    EXPECT_NEAR(f.y, expected.y, 1e-4f);
    // Forward is about (0.894, 0.447, 0). The up axis at right angles to it that leans to the
    // world's up is (-0.447, 0.894, 0), hence the minus sign.
    EXPECT_NEAR(board->transform().up().x, -expected.y, 1e-3f) << "up leans to the world up";
    // Moving the camera after the first frame shows that the facing is worked out again, not fixed
    // at start.
    cam->transform().setLocalPosition({0, 0, -5});
    tw.step();
    EXPECT_NEAR(board->transform().forward().z, -1.0f, 1e-4f);
}

TEST(CreatureFrame, SteadyStateAllocatesNothing) {
    // This uses the real mover: SpyMover stores each displacement in a growing vector, and its
    // allocations would be counted.
    Creature<Wolf_ctrl> wolf;
    auto& in = wolf.tw.input();
    in.hold(Key::ArrowUp);
    in.hold(Key::Digit2);
    in.setAxis("Vertical", 1);
    in.setAxis("Horizontal", 0.5f);
    // The first frames may allocate while things start up, so the counter is created after them.
    wolf.tw.steps(5);
    AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        wolf.tw.step();
    }
    EXPECT_EQ(counter.count(), 0u);
}

} // namespace
} // namespace wb::test
