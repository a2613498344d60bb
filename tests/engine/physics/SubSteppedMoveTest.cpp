// A move long enough to carry the capsule through a box is cut into sub-steps, so no frame time
// up to the game's 0.1 s cap and no speed lets a mover pass through the thinnest collider the
// levels ship; a move whose path meets no box is the single step it always was. And a grounded
// mover steps onto a box top within its step height, and not onto a higher one.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/PhysicsScene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace wb::test {
namespace {

// A box of `size` centred at (x, height / 2, z) on the ground, and a wolf-sized mover.
struct Course {
    TestWorld tw;
    CapsuleMover* mover = nullptr;
    BoxCollider* box = nullptr;

    Course(Vector3 size, float x, float z) {
        tw.scene("Course", [&](World& w) {
            w.createObject("Ground").addComponent<GroundPlane>();
            SceneObject& o = w.createObject("Box");
            o.transform().setLocalPosition({x, size.y * 0.5f, z});
            box = &o.addComponent<BoxCollider>();
            box->size = size;
            SceneObject& body = w.createObject("Body");
            mover = &body.addComponent<CapsuleMover>();
            mover->height = 1.5f;
        });
    }
    Vector3 at() const { return mover->transform().position(); }
    // `seconds` of frames of `dt` at `velocity`, with a grounded creature's gravity; false when
    // a frame's move carried the capsule's centre across the box's footprint.
    bool run(Vector3 from, Vector3 velocity, float dt, float seconds) {
        mover->transform().setPosition(from);
        const int frames = static_cast<int>(std::ceil(seconds / dt));
        bool clear = true;
        for (int i = 0; i < frames; ++i) {
            tw.step(dt);
            const Vector3 before = at();
            mover->move(velocity * dt + Vector3{0, -20.0f * dt * dt, 0});
            clear = clear && !crossesFootprint(before, at());
        }
        return clear;
    }
    // Whether the segment from `a` to `b` (seen from above) touches the box's footprint,
    // sampled finely enough for the boxes here.
    bool crossesFootprint(Vector3 a, Vector3 b) const {
        const Vector3 lo = box->min(), hi = box->max();
        for (int i = 0; i <= 1000; ++i) {
            const Vector3 p = a + (b - a) * (static_cast<float>(i) / 1000.0f);
            if (p.x > lo.x && p.x < hi.x && p.z > lo.z && p.z < hi.z) {
                return true;
            }
        }
        return false;
    }
};

TEST(SubSteppedMove, NoFrameTimeOrSpeedCarriesAMoverThroughTheThinnestCollider) {
    // The shipped levels' thinnest colliders: the smallest tree trunk (0.64 m square) and the
    // fences (1 m thick); the creatures' speeds (walk 6, the ape's run 18, the wolf's 21, a
    // tuned run of 30) and twice the fastest.
    const Vector3 colliders[] = {{0.64f, 3.2f, 0.64f}, {251, 3, 1}};
    const float frameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.05f, 0.075f, 0.1f};
    const float speeds[] = {6, 18, 21, 30, 60};
    for (const Vector3& size : colliders) {
        for (float dt : frameTimes) {
            for (float speed : speeds) {
                const std::string what = "box " + std::to_string(size.x) + " x " +
                                         std::to_string(size.z) + ", dt " + std::to_string(dt) +
                                         ", speed " + std::to_string(speed);
                SCOPED_TRACE(what);
                Course course(size, 0, 20);
                const float near = 20 - size.z * 0.5f - 0.5f; // the mover's centre against it
                const float seconds = 30.0f / speed;
                // Straight at it: stopped against it. At a slant across its middle: stopped
                // against the fence or sliding round the trunk, never through either.
                EXPECT_TRUE(course.run({0, 0, 0}, {0, 0, speed}, dt, seconds));
                EXPECT_NEAR(course.at().z, near, 1e-3f) << "stopped on the near side";
                EXPECT_TRUE(course.run({-0.2f, 0, 0}, Vector3{0.1f, 0, 1}.normalized() * speed, dt,
                                       seconds));
                EXPECT_NEAR(course.at().y, 0.0f, 1e-4f);
            }
        }
    }
}

TEST(SubSteppedMove, AMoveThatMeetsNoBoxIsOneStepBitForBit) {
    // Beside a box (its path a hair outside the box grown by the radius) and far from it, a
    // long move ends exactly where the single step puts it: start + displacement.
    struct Case {
        const char* name;
        float boxX;
    } cases[] = {{"beside a tree trunk", 0.5f + 0.32f + 0.001f}, {"far from it", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course course({0.64f, 3.2f, 0.64f}, c.boxX, 5);
        const Vector3 from{0.1f, 0, 0.3f};
        const Vector3 d{0.0f, -0.2f, 2.1f}; // 21 units a second for 0.1 s, gravity's fall
        course.mover->transform().setPosition(from);
        course.tw.step(0.1f);
        course.mover->move(d);
        const Vector3 p = course.at();
        EXPECT_EQ(p.x, from.x + d.x);
        EXPECT_EQ(p.z, from.z + d.z);
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST(SubSteppedMove, AGroundedMoverStepsOntoALowBoxTopAndDownAgain) {
    struct Case {
        const char* name;
        float boxHeight, startY;
        bool onTop; // where the walk ends: on the box (else stopped before it)
    } cases[] = {
        {"a 0.25 m step", 0.25f, 0, true},
        {"a 0.4 m step stops it", 0.4f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course course({4, c.boxHeight, 4}, 0, 5); // z 3..7
        course.mover->transform().setPosition({0, c.startY, 0});
        course.tw.step();
        // At walking pace, up to the box's middle.
        for (int i = 0; i < 50; ++i) {
            course.tw.step();
            course.mover->move({0, -20.0f / 3600.0f, 0.1f});
        }
        if (c.onTop) {
            EXPECT_NEAR(course.at().z, 5.0f, 1e-3f);
            EXPECT_NEAR(course.at().y, c.boxHeight, 1e-4f);
            EXPECT_TRUE(course.mover->grounded());
            // On over its far edge and down onto the ground without leaving it.
            for (int i = 0; i < 50; ++i) {
                course.tw.step();
                course.mover->move({0, -20.0f / 3600.0f, 0.1f});
                EXPECT_TRUE(course.mover->grounded()) << "frame " << i;
            }
            EXPECT_NEAR(course.at().y, 0.0f, 1e-4f);
        } else {
            EXPECT_NEAR(course.at().z, 2.5f, 1e-3f);
            EXPECT_LT(course.at().y, c.boxHeight);
        }
    }
}

} // namespace
} // namespace wb::test
