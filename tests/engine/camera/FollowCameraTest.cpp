// The third-person camera: where it stands behind its target, how it eases after a move, and
// that the easing depends on time, not on how many frames that time took.
#include "engine/camera/FollowCamera.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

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

TEST_F(FollowCameraTest, EasesAfterAMoveTheSameWayAtAnyFrameRate) {
    build(4);
    tw.step();
    target->transform().setLocalPosition({0, 0, 10});
    // Half a second in 30 frames and in 15: the same share of the way is left.
    tw.steps(30, 1.0f / 60.0f);
    const Vector3 at60 = cameraAt();
    const float left = std::exp(-4.0f * 0.5f);
    expectNear(at60, Vector3{-6, 3, 10} + (Vector3{-6, 3, 0} - Vector3{-6, 3, 10}) * left);

    build(4);
    tw.step();
    target->transform().setLocalPosition({0, 0, 10});
    tw.steps(15, 1.0f / 30.0f);
    expectNear(cameraAt(), at60);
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
