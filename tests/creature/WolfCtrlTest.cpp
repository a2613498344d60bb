// The wolf controller through a real level: codes, stance, speeds, turning, falling.
#include "CreatureFixture.h"
#include "creature/Wolf_ctrl.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <set>

namespace wb::test {
namespace {

using Wolf = Creature<Wolf_ctrl>;
using SpyWolf = Creature<Wolf_ctrl, SpyMover>;

// Each row sets an input against the one ranked just below it, so together they fix the order I,
// O, M, space, pointer 2, pointer 1, pointer 0. A new wolf per row keeps stance and codes from
// carrying over.
TEST(WolfCtrl, CodePrecedenceWithinOneFrame) {
    struct Case {
        const char* what;
        FrameInput input;
        int moving;
    } cases[] = {
        {"nothing", {}, 0},
        {"walk", {{Key::ArrowUp}}, 1},
        {"battle run from calm in the same frame", {{Key::ArrowUp, Key::Digit2}}, 2},
        {"both digits: calm wins", {{Key::ArrowUp, Key::Digit1, Key::Digit2}}, 1},
        {"pointer 0", {{}, {}, {0}}, 3},
        {"pointer 1 over 0", {{}, {}, {0, 1}}, 4},
        {"pointer 2 over 1", {{}, {}, {1, 2}}, 6},
        {"space over pointers", {{}, {Key::Space}, {0, 1, 2}}, 7},
        {"M over space", {{}, {Key::Space, Key::KeyM}}, 5},
        {"O over M", {{}, {Key::KeyM, Key::KeyO}}, 12},
        {"I over O", {{Key::ArrowUp}, {Key::KeyO, Key::KeyI}}, 13},
        {"keypad digits are not digits", {{Key::Numpad2, Key::ArrowUp}}, 1},
    };
    for (const Case& c : cases) {
        Wolf wolf;
        apply(wolf.tw.input(), c.input);
        wolf.tw.step();
        EXPECT_EQ(wolf.moving(), c.moving) << c.what;
    }
}

// The steps build on each other. With both digits held calm wins, letting go of 1 leaves 2 to set
// the battle stance, and with neither held the stance stays, so the up arrow now gives a run (2)
// instead of a walk (1).
TEST(WolfCtrl, StanceFollowsTheDigitKeysAndDecidesWalkOrRun) {
    Wolf wolf;
    auto& in = wolf.tw.input();
    in.hold(Key::Digit1);
    in.hold(Key::Digit2);
    wolf.tw.step();
    EXPECT_EQ(wolf.battle(), 0);
    EXPECT_FALSE(wolf.ctrl->battleState());
    in.release(Key::Digit1);
    wolf.tw.step();
    EXPECT_EQ(wolf.battle(), 1);
    in.release(Key::Digit2);
    in.hold(Key::ArrowUp);
    wolf.tw.step();
    EXPECT_EQ(wolf.battle(), 1) << "the parameter keeps its last value";
    EXPECT_EQ(wolf.moving(), 2);
    EXPECT_FLOAT_EQ(wolf.ctrl->runSpeed, 3.5f);
}

TEST(WolfCtrl, OneShotCodesLastOneFrameAndURandomlyPicks10Or11) {
    Wolf wolf;
    auto& in = wolf.tw.input();
    in.hold(Key::ArrowUp);
    std::set<int> seen;
    // Each round has two frames: the tap's own, which gives 10 or 11, and one without it, where
    // the held arrow brings back 1. With an even draw, forty rounds miss one of the two codes
    // about once in 2^39 runs.
    for (int i = 0; i < 40; ++i) {
        in.tap(Key::KeyU);
        wolf.tw.step();
        seen.insert(wolf.moving());
        wolf.tw.step();
        EXPECT_EQ(wolf.moving(), 1);
    }
    EXPECT_EQ(seen, (std::set<int>{10, 11}));
}

// Distance covered in one second.
float groundSpeed(Wolf& wolf) {
    // Sixty frames of 1/60 s make the distance equal to the speed. The magnitude has no sign, so
    // walking backwards also gives a positive number.
    Vector3 before = wolf.position();
    wolf.tw.steps(60);
    return (wolf.position() - before).magnitude();
}

TEST(WolfCtrl, GroundSpeeds) {
    struct Case {
        const char* what;
        std::vector<Key> held;
        float vertical;
        float speed;
    } cases[] = {
        {"walk", {Key::ArrowUp}, 1, 6},
        {"battle run", {Key::ArrowUp, Key::Digit2}, 1, 21},
        {"before the first up arrow the tuned runSpeed applies", {}, 1, 18},
        {"backwards at the same rate", {Key::ArrowUp}, -1, 6},
        {"half deflection", {Key::ArrowUp}, 0.5f, 3},
    };
    for (const Case& c : cases) {
        Wolf wolf;
        for (Key k : c.held) {
            wolf.tw.input().hold(k);
        }
        wolf.tw.input().setAxis("Vertical", c.vertical);
        wolf.tw.step();
        EXPECT_NEAR(groundSpeed(wolf), c.speed, 1e-3f) << c.what;
        // Gravity acts all the while, so this shows that the ground holds the wolf at height 0 as
        // it moves.
        EXPECT_NEAR(wolf.position().y, 0.0f, 1e-6f) << c.what;
    }
}

// The animation code and the speed part ways here: without the arrow the code drops to 0, but
// "Vertical" is still 1 and runSpeed keeps 3.5, so the wolf goes on at 6 * 3.5 = 21.
TEST(WolfCtrl, ReleasingUpKeepsTheLastRunSpeed) {
    Wolf wolf;
    auto& in = wolf.tw.input();
    in.hold(Key::ArrowUp);
    in.hold(Key::Digit2);
    in.setAxis("Vertical", 1);
    wolf.tw.step();
    in.release(Key::ArrowUp);
    wolf.tw.step();
    EXPECT_EQ(wolf.moving(), 0);
    EXPECT_NEAR(groundSpeed(wolf), 21, 1e-3f);
}

TEST(WolfCtrl, TurnsSixtyDegreesPerSecondToTheRight) {
    Wolf wolf;
    wolf.tw.input().setAxis("Horizontal", 1);
    wolf.tw.steps(60);
    EXPECT_NEAR(wolf.yaw(), 60.0f, 1e-2f);
    Vector3 f = wolf.object->transform().forward();
    // After 60 degrees forward.x is sin 60°, about 0.866; a turn the other way would make it
    // negative.
    EXPECT_GT(f.x, 0.8f) << "positive yaw turns towards +X";
}

TEST(WolfCtrl, AirborneKeepsMomentumStillTurnsAndFallsAfterTheMove) {
    SpyWolf wolf;
    auto& in = wolf.tw.input();
    in.setAxis("Vertical", 1);
    in.hold(Key::ArrowUp);
    wolf.tw.step(); // grounded: 6 units/s forward
    wolf.mover->setGround(false);
    in.setAxis("Vertical", -1); // not read in the air
    in.setAxis("Horizontal", 1);
    const float dt = TestWorld::kFrameTime;
    wolf.tw.step();
    wolf.tw.step();
    // moves[0] belongs to the grounded frame and the other two to the air; the count is checked
    // before they are indexed.
    ASSERT_EQ(wolf.mover->moves.size(), 3u);
    const Vector3 first = wolf.mover->moves[1];
    const Vector3 second = wolf.mover->moves[2];
    EXPECT_NEAR(first.z, 6 * dt, 1e-6f);
    EXPECT_NEAR(second.z, 6 * dt, 1e-6f) << "horizontal momentum is kept";
    EXPECT_NEAR(first.y, -20 * dt * dt, 1e-7f) << "the grounded frame's gravity shows next move";
    // Gravity is added after each move, so a move shows the pull of the frames before it: one
    // frame's worth in moves[1], about -0.0056, and two in moves[2], about -0.0111.
    EXPECT_NEAR(second.y, -2 * 20 * dt * dt, 1e-7f);
    // "Horizontal" was set after the first frame, so two frames of one degree each count.
    EXPECT_NEAR(wolf.yaw(), 2.0f, 1e-3f) << "turning does not need the ground";
}

TEST(WolfCtrl, ZeroFrameTimeMovesNothingButStillWritesCodes) {
    SpyWolf wolf;
    auto& in = wolf.tw.input();
    in.setAxis("Vertical", 1);
    in.setAxis("Horizontal", 1);
    in.hold(Key::ArrowUp);
    wolf.tw.step(0.0f);
    EXPECT_EQ(wolf.moving(), 1);
    EXPECT_EQ(wolf.mover->moves.at(0), Vector3::zero());
    EXPECT_NEAR(wolf.yaw(), 0.0f, 1e-6f);
    // The second zero-length frame is spent in the air, so gravity is checked both on the ground
    // and off it.
    wolf.mover->setGround(false);
    wolf.tw.step(0.0f);
    EXPECT_EQ(wolf.ctrl->velocity().y, 0.0f) << "no speed lost to gravity in a zero-length frame";
}

} // namespace
} // namespace wb::test
