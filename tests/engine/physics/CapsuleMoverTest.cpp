// The mover's velocity, and the mover on a ramp: it walks up the slope from the low side and down
// again without leaving it, while the sides and the high end stop it as a wall would. (Boxes and
// the ground are played through whole levels in the golden traces.)
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/RampCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

// The velocity is the last move's displacement, as it moved, over the frame time of that move's
// frame, to the bit; it stays so in frames of another length that do not move, and a move in a
// frame of no time has none. On open ground and among boxes alike.
TEST(CapsuleMoverVelocity, IsTheLastMoveOverItsFramesTime) {
    for (const bool amongBoxes : {false, true}) {
        SCOPED_TRACE(amongBoxes ? "among boxes" : "on open ground");
        TestWorld tw;
        CapsuleMover* mover = nullptr;
        tw.scene("Level", [&](World&) {
            tw.object("Ground").addComponent<GroundPlane>();
            if (amongBoxes) {
                SceneObject& far = tw.object("Far");
                far.transform().setLocalPosition({50, 0, 50});
                far.addComponent<BoxCollider>();
            }
            mover = &tw.object("Body").addComponent<CapsuleMover>();
            mover->transform().setLocalPosition({0, 0.5f, 0});
        });
        const float dt = 0.03f;
        tw.step(dt);
        const Vector3 from = mover->transform().position();
        mover->move({0.1f, -1, 0.2f}); // lands on the ground
        const Vector3 moved = mover->transform().position() - from;
        const Vector3 expected = moved / dt;
        tw.step(0.05f); // another frame, no move
        const Vector3 v = mover->velocity();
        EXPECT_EQ(v.x, expected.x);
        EXPECT_EQ(v.y, expected.y);
        EXPECT_EQ(v.z, expected.z);
        tw.step(0.0f);
        mover->move({0.1f, 0, 0});
        EXPECT_EQ(mover->velocity().x, 0.0f) << "a frame of no time";
        EXPECT_EQ(mover->velocity().y, 0.0f);
    }
}

// A ramp 10 long (z 5..15) rising 2 towards +Z, 4 wide (x -2..2), on the ground.
struct RampTest : ::testing::Test {
    TestWorld tw;
    CapsuleMover* mover = nullptr;

    void build(Vector3 start) {
        tw.scene("Ramp", [&](World&) {
            tw.object("Ground").addComponent<GroundPlane>();
            SceneObject& ramp = tw.object("Ramp");
            ramp.transform().setLocalPosition({0, 1, 10});
            auto& collider = ramp.addComponent<RampCollider>();
            collider.size = {4, 2, 10};
            collider.rise = RampRise::PlusZ;
            SceneObject& body = tw.object("Body");
            body.transform().setLocalPosition(start);
            mover = &body.addComponent<CapsuleMover>();
            mover->height = 1.5f;
        });
    }
    Vector3 at() const { return mover->transform().position(); }
    // Moves by `step` (and the small fall a grounded creature's gravity adds) for `frames`.
    int walk(Vector3 step, int frames) {
        int grounded = 0;
        for (int i = 0; i < frames; ++i) {
            tw.step();
            mover->move(step + Vector3{0, -20.0f / 3600.0f, 0});
            grounded += mover->grounded() ? 1 : 0;
        }
        return grounded;
    }
};

TEST_F(RampTest, WalksUpTheSlopeAndDownAgainOnIt) {
    build({0, 0, 0});
    // 0.3 a frame, as a battle run does: up the whole ramp and onto its top end.
    EXPECT_EQ(walk({0, 0, 0.3f}, 48), 48) << "grounded on every frame up";
    EXPECT_NEAR(at().z, 14.4f, 1e-3f);
    EXPECT_NEAR(at().y, 2.0f * (14.4f - 5.0f) / 10.0f, 1e-3f) << "on the slope";
    EXPECT_EQ(walk({0, 0, -0.3f}, 48), 48) << "grounded on every frame down";
    EXPECT_NEAR(at().y, 0.0f, 1e-4f);
    EXPECT_NEAR(at().z, 0.0f, 1e-3f);
}

TEST_F(RampTest, TheSidesAndTheHighEndStopTheMoverAsAWallDoes) {
    struct Case {
        const char* name;
        Vector3 start, step;
        float stopX, stopZ; // where the mover's centre ends
    } cases[] = {
        {"into the high end", {0, 0, 20}, {0, 0, -0.2f}, 0, 15.5f},
        {"into the side where the slope is high", {-5, 0, 13}, {0.2f, 0, 0}, -2.5f, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.start);
        walk(c.step, 60);
        EXPECT_NEAR(at().x, c.stopX, 1e-3f);
        EXPECT_NEAR(at().z, c.stopZ, 1e-3f);
        EXPECT_NEAR(at().y, 0.0f, 1e-4f);
    }
}

} // namespace
} // namespace wb::test
