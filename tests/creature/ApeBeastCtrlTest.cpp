// The ape beast's differences from the wolf, through a real level.
#include "CreatureFixture.h"
#include "creature/Ape_beast_ctrl.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

using Ape = Creature<Ape_beast_ctrl>;
using SpyApe = Creature<Ape_beast_ctrl, SpyMover>;

// Each row runs a single frame on a new ape and reads the code it leaves in "moving". Most rows
// press two inputs at once, so the expected number tells which one won. The spy mover lets a row
// put the ape in the air without a fall.
TEST(ApeBeastCtrl, CodePrecedenceWithinOneFrame) {
    struct Case {
        const char* what;
        // The braces fill held, taps and pointers in that order, and lists left out are empty. So
        // `{{Key::KeyP}}` holds P and gives 8, while `{{}, {Key::KeyP}}` presses and releases it
        // within the frame and gives 9.
        FrameInput input;
        bool jump;
        bool grounded;
        int moving;
    } cases[] = {
        {"walk", {{Key::ArrowUp}}, false, true, 1},
        {"jump on the ground beats a pointer", {{}, {}, {0}}, true, true, 7},
        {"jump in the air is ignored", {{}, {}, {0}}, true, false, 3},
        {"jump beats C", {{}, {Key::KeyC}}, true, true, 7},
        {"space release", {{}, {Key::Space}}, false, true, 20},
        {"P pressed and released in one frame", {{}, {Key::KeyP}}, false, true, 9},
        {"P pressed", {{Key::KeyP}}, false, true, 8},
        {"O over P", {{}, {Key::KeyP, Key::KeyO}}, false, true, 12},
        {"I over O", {{}, {Key::KeyO, Key::KeyI}}, false, true, 13},
        {"C over I", {{}, {Key::KeyI, Key::KeyC}}, false, true, 16},
        {"M does nothing for the ape", {{Key::ArrowUp}, {Key::KeyM}}, false, true, 1},
        {"pointer 2 over space release", {{}, {Key::Space}, {2}}, false, true, 20},
        {"battle run", {{Key::ArrowUp, Key::Digit2}}, false, true, 2},
    };
    for (const Case& c : cases) {
        SpyApe ape;
        ape.mover->setGround(c.grounded);
        apply(ape.tw.input(), c.input);
        // Jump is read as a named button, not as a key, so it is set apart from the row's
        // FrameInput.
        ape.tw.input().setButton("Jump", c.jump);
        ape.tw.step();
        EXPECT_EQ(ape.moving(), c.moving) << c.what;
    }
}

TEST(ApeBeastCtrl, SpacePressDoesNothingUntilRelease) {
    Ape ape;
    auto& in = ape.tw.input();
    in.hold(Key::Space);
    // Three held frames show that neither the press nor the holding sets a code; 20 then lasts for
    // the frame of the release alone.
    ape.tw.steps(3);
    EXPECT_EQ(ape.moving(), 0);
    in.release(Key::Space);
    ape.tw.step();
    EXPECT_EQ(ape.moving(), 20);
    ape.tw.step();
    EXPECT_EQ(ape.moving(), 0);
}

// The expected speed is 6 times the run speed in force. Walking sets that to 1, giving 6 whatever
// the tuning; the battle run uses the tuned value, so 3 gives 18 and 5 gives 30.
TEST(ApeBeastCtrl, GroundSpeeds) {
    struct Case {
        const char* what;
        std::vector<Key> held;
        float tunedRunSpeed;
        float speed;
    } cases[] = {
        {"walk", {Key::ArrowUp}, 3, 6},
        {"battle run", {Key::ArrowUp, Key::Digit2}, 3, 18},
        {"before the first up arrow", {}, 3, 18},
        {"tuned battle run", {Key::ArrowUp, Key::Digit2}, 5, 30},
        {"tuning leaves the walk alone", {Key::ArrowUp}, 5, 6},
    };
    for (const Case& c : cases) {
        // The callback runs while the scene is being built, before the first frame, so the
        // controller starts with the tuned value.
        Ape ape([&](Ape_beast_ctrl& a) { a.runSpeed = c.tunedRunSpeed; });
        for (Key k : c.held) {
            ape.tw.input().hold(k);
        }
        ape.tw.input().setAxis("Vertical", 1);
        // The starting frame is left out of the measurement. The next 60 frames make one second,
        // so the distance equals the speed.
        ape.tw.step();
        Vector3 before = ape.position();
        ape.tw.steps(60);
        EXPECT_NEAR((ape.position() - before).magnitude(), c.speed, 1e-3f) << c.what;
    }
}

// The battle run takes r_sp, the run speed as it was at start, not runSpeed as the walk left it.
TEST(ApeBeastCtrl, ABattleRunAfterAWalkUsesTheStartTimeRunSpeed) {
    // With 5 as well as 3, a battle run that fell back on a fixed speed would be caught.
    for (float tuned : {3.0f, 5.0f}) {
        Ape ape([&](Ape_beast_ctrl& a) { a.runSpeed = tuned; });
        ape.tw.input().hold(Key::ArrowUp);
        ape.tw.input().setAxis("Vertical", 1);
        ape.tw.steps(30);
        ASSERT_EQ(ape.moving(), 1);
        EXPECT_FLOAT_EQ(ape.ctrl->runSpeed, 1.0f) << "walking";
        ape.tw.input().hold(Key::Digit2);
        ape.tw.step();
        ASSERT_EQ(ape.moving(), 2);
        EXPECT_FLOAT_EQ(ape.ctrl->runSpeed, tuned);
        Vector3 before = ape.position();
        ape.tw.steps(60);
        EXPECT_NEAR((ape.position() - before).magnitude(), 6 * tuned, 1e-3f) << tuned;
    }
}

// In the air the ape keeps last frame's velocity and does not read "Vertical" at all.
TEST(ApeBeastCtrl, InTheAirTheVerticalAxisIsNotRead) {
    // Had the axis been read, 0 would stop the ape, -1 would reverse it and 0.5 would halve its
    // speed.
    for (float airborneAxis : {0.0f, -1.0f, 0.5f}) {
        SpyApe ape;
        ape.tw.input().setAxis("Vertical", 1);
        ape.tw.step();
        const float groundZ = ape.ctrl->velocity().z;
        // No up arrow was pressed, so the start speed applies: 6 * 3 = 18.
        ASSERT_NEAR(groundZ, 18.0f, 1e-4f);
        ape.mover->setGround(false);
        ape.tw.input().setAxis("Vertical", airborneAxis);
        ape.tw.steps(5);
        // Exact equality is meant: the value is carried over, not computed again.
        EXPECT_EQ(ape.ctrl->velocity().z, groundZ) << airborneAxis;
        EXPECT_NEAR(ape.mover->moves.back().z, groundZ * TestWorld::kFrameTime, 1e-6f)
            << airborneAxis;
    }
}

TEST(ApeBeastCtrl, RestingOnTheGroundStaysGroundedEveryFrame) {
    Ape ape;
    for (int i = 0; i < 120; ++i) {
        ape.tw.step();
        ASSERT_TRUE(ape.mover->grounded()) << "frame " << i;
        ASSERT_EQ(ape.moving(), 0);
    }
    EXPECT_NEAR(ape.position().y, 0.0f, 1e-6f);
}

TEST(ApeBeastCtrl, GravityComesBeforeTheMove) {
    SpyApe ape;
    const float dt = TestWorld::kFrameTime;
    ape.tw.step();
    ASSERT_EQ(ape.mover->moves.size(), 1u);
    // The first move already falls by 20 / 3600, about 0.0056. With gravity added after the move,
    // as the wolf does it, this would be 0.
    EXPECT_NEAR(ape.mover->moves[0].y, -20 * dt * dt, 1e-8f) << "straight down by g * dt^2";
    EXPECT_EQ(ape.mover->moves[0].x, 0.0f);
    EXPECT_EQ(ape.mover->moves[0].z, 0.0f);
}

TEST(ApeBeastCtrl, TurnsOnlyOnTheGround) {
    SpyApe ape;
    ape.tw.input().setAxis("Horizontal", 1);
    ape.tw.steps(30);
    // Thirty frames at one degree each; the thirty airborne frames that follow must add nothing.
    EXPECT_NEAR(ape.yaw(), 30.0f, 1e-2f);
    ape.mover->setGround(false);
    ape.tw.steps(30);
    EXPECT_NEAR(ape.yaw(), 30.0f, 1e-2f);
}

TEST(ApeBeastCtrl, ZeroFrameTime) {
    SpyApe ape;
    ape.tw.input().setAxis("Horizontal", 1);
    ape.tw.input().setAxis("Vertical", 1);
    ape.tw.input().hold(Key::ArrowUp);
    ape.tw.step(0.0f);
    EXPECT_EQ(ape.moving(), 1);
    // `at` throws if no move was recorded, so the controller must call the mover even when the
    // frame has no length.
    EXPECT_EQ(ape.mover->moves.at(0), Vector3::zero());
    EXPECT_EQ(ape.ctrl->velocity().y, 0.0f);
}

} // namespace
} // namespace wb::test
