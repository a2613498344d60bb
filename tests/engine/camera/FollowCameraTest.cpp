// The third-person camera: where it stands behind its target, how it swings round after a turn
// (on time, not on how many frames that time took), that its distance does not grow with speed,
// and how a box in the way pulls it in.
#include "engine/camera/FollowCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/SightBlocker.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wb::test {
namespace {

struct FollowCameraTest : ::testing::Test {
    TestWorld tw;
    SceneObject* target = nullptr;
    FollowCamera* camera = nullptr;

    void build(float smoothing) {
        tw.scene("Follow", [&](World&) {
            target = &tw.object("Target");
            target->transform().setLocalEulerAngles({0, 90, 0}); // heading +X
            camera = &tw.object("Camera").addComponent<FollowCamera>();
            camera->target = target->ref();
            camera->distance = 6;
            camera->height = 3;
            camera->lookHeight = 1;
            camera->smoothing = smoothing;
        });
    }
    Vector3 cameraAt() const { return camera->transform().position(); }
};

void expectNear(Vector3 got, Vector3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(FollowCameraTest, StartsBehindAndAboveItsTargetLookingAtIt) {
    build(4);
    tw.step();
    expectNear(cameraAt(), {-6, 3, 0});
    const Vector3 toLook = (Vector3{0, 1, 0} - cameraAt()).normalized();
    expectNear(camera->transform().forward(), toLook);
}

TEST_F(FollowCameraTest, SwingsRoundAfterATurnTheSameWayAtAnyFrameRate) {
    // The target turns from +X to +Z; half a second later, in 30 frames or in 15, the same
    // share of the turn is left, and the camera is still 6 behind on its circle.
    auto headingAfterHalfASecond = [&](int frames) {
        build(4);
        tw.step();
        target->transform().setLocalEulerAngles({0, 0, 0});
        tw.steps(frames, 0.5f / static_cast<float>(frames));
        const Vector3 back = cameraAt() - target->transform().position();
        EXPECT_NEAR(std::sqrt(back.x * back.x + back.z * back.z), 6.0f, 1e-3f);
        EXPECT_NEAR(back.y, 3.0f, 1e-3f);
        return std::atan2(-back.x, -back.z) * 57.29578f;
    };
    const float at60 = headingAfterHalfASecond(30);
    EXPECT_NEAR(at60, 90.0f * std::exp(-4.0f * 0.5f), 0.05f);
    EXPECT_NEAR(headingAfterHalfASecond(15), at60, 0.05f);
}

// The camera moves with the target, not after it: walking or running, it stays the same
// distance behind.
TEST_F(FollowCameraTest, DistanceStaysTheSameAtAnySpeed) {
    build(4);
    tw.step();
    for (float speed : {6.0f, 21.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        for (int i = 0; i < 90; ++i) {
            const Vector3 p = target->transform().position();
            target->transform().setLocalPosition(p + Vector3{speed / 60.0f, 0, 0});
            tw.step();
        }
        const Vector3 back = cameraAt() - target->transform().position();
        EXPECT_NEAR(back.x, -6.0f, 1e-3f);
        EXPECT_NEAR(back.z, 0.0f, 1e-3f);
    }
}

// A box between the target and the camera's place pulls the camera in front of it at once;
// once the box is gone the camera eases back out.
TEST_F(FollowCameraTest, ABoxInTheWayPullsTheCameraInFrontOfIt) {
    BoxCollider* box = nullptr;
    tw.scene("Follow", [&](World&) {
        target = &tw.object("Target");
        target->transform().setLocalEulerAngles({0, 90, 0});
        SceneObject& wall = tw.object("Wall");
        wall.transform().setLocalPosition({-3.5f, 2, 0});
        box = &wall.addComponent<BoxCollider>();
        box->size = {1, 4, 6};
        camera = &tw.object("Camera").addComponent<FollowCamera>();
        camera->target = target->ref();
        camera->distance = 6;
        camera->height = 3;
        camera->lookHeight = 1;
    });
    tw.step();
    // The look point is (0, 1, 0); the wall's near face at x = -3, the camera 0.3 short of it.
    const Vector3 look{0, 1, 0};
    const Vector3 at = cameraAt();
    EXPECT_GT(at.x, -3.0f + 1e-3f) << "on the target's side of the wall";
    EXPECT_NEAR(at.x, -3.0f + 0.3f, 0.05f);
    EXPECT_NEAR(at.z, 0.0f, 1e-3f);
    EXPECT_LT(camera->reach(), (look - Vector3{-6, 3, 0}).magnitude() - 1.0f);
    const Vector3 toLook = (look - at).normalized();
    expectNear(camera->transform().forward(), toLook);

    box->object().setActive(false);
    tw.step();
    EXPECT_LT(cameraAt().x, at.x) << "easing out";
    EXPECT_GT(cameraAt().x, -6.0f + 0.5f) << "not at once";
    tw.steps(180);
    expectNear(cameraAt(), {-6, 3, 0}, 1e-2f);
}

// A wall right behind the target leaves no room at the camera's own elevation: it swings up
// over the wall (the line of sight clear all the way) and looks down on the target from its
// full distance; where nothing clears at any elevation (a roof as well), it is pulled in.
TEST_F(FollowCameraTest, AWallCloseBehindRaisesTheCameraOverItToLookDown) {
    SceneObject* roof = nullptr;
    tw.scene("Follow", [&](World&) {
        target = &tw.object("Target");
        target->transform().setLocalEulerAngles({0, 90, 0});
        SceneObject& wall = tw.object("Wall");
        wall.transform().setLocalPosition({-1.5f, 1.5f, 0});
        wall.addComponent<BoxCollider>().size = {1, 3, 20};
        roof = &tw.object("Roof");
        roof->transform().setLocalPosition({0, 3, 0});
        roof->addComponent<BoxCollider>().size = {20, 0.5f, 20};
        roof->setActive(false);
        camera = &tw.object("Camera").addComponent<FollowCamera>();
        camera->target = target->ref();
        camera->distance = 6;
        camera->height = 3;
        camera->lookHeight = 1;
    });
    tw.steps(60);
    const Vector3 look{0, 1, 0};
    const float length = (Vector3{-6, 3, 0} - look).magnitude();
    EXPECT_NEAR(camera->reach(), length, 1e-2f) << "its full distance";
    EXPECT_GT(camera->elevation(), 60.0f) << "risen over the wall";
    EXPECT_GT(cameraAt().y, 3.3f + 1.0f);
    const Vector3 toLook = (look - cameraAt()).normalized();
    expectNear(camera->transform().forward(), toLook);
    PhysicsScene& physics = tw.world.services().physics();
    EXPECT_NEAR(physics.freeReach(look, -toLook, camera->reach(), 0.0f), camera->reach(), 1e-3f)
        << "nothing between";

    roof->setActive(true);
    tw.steps(60);
    EXPECT_LT(camera->reach(), 2.0f) << "under the roof, pulled in";
    EXPECT_LT(cameraAt().y, 3.0f - 0.25f);
}

// A sight blocker (a tree's canopy) stops no mover but keeps the camera's line of sight clear
// of it, as a box does.
TEST_F(FollowCameraTest, ASightBlockerHidesLikeABoxButStopsNoMover) {
    CapsuleMover* mover = nullptr;
    tw.scene("Follow", [&](World&) {
        tw.object("Ground").addComponent<GroundPlane>();
        target = &tw.object("Target");
        target->transform().setLocalEulerAngles({0, 90, 0});
        mover = &target->addComponent<CapsuleMover>();
        SceneObject& canopy = tw.object("Canopy");
        canopy.transform().setLocalPosition({-3, 0, 0});
        SightBlocker& blocker = canopy.addComponent<SightBlocker>();
        blocker.size = {2, 30, 2}; // too tall to look over
        blocker.center = {0, 15, 0};
        camera = &tw.object("Camera").addComponent<FollowCamera>();
        camera->target = target->ref();
        camera->distance = 6;
        camera->height = 3;
        camera->lookHeight = 1;
    });
    tw.steps(60);
    EXPECT_GT(cameraAt().x, -2.0f) << "in front of the blocker";
    PhysicsScene& physics = tw.world.services().physics();
    const Vector3 look{0, 1, 0};
    const Vector3 back = cameraAt() - look;
    EXPECT_NEAR(physics.sightReach(look, back.normalized(), back.magnitude(), 0.0f),
                back.magnitude(), 1e-3f);
    mover->move({-6, 0, 0});
    EXPECT_NEAR(target->transform().position().x, -6.0f, 1e-5f) << "walked through it";
}

TEST_F(FollowCameraTest, NoSmoothingKeepsUpEveryFrameAndALostTargetLeavesItWhereItIs) {
    build(0);
    tw.step();
    target->transform().setLocalPosition({5, 0, 5});
    tw.step();
    expectNear(cameraAt(), {-1, 3, 5});
    target->destroy();
    tw.steps(2);
    expectNear(cameraAt(), {-1, 3, 5});
}

} // namespace
} // namespace wb::test
