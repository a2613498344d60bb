// The third-person camera in the shipped levels keeps the creature in sight and in the picture:
// walking past a tree, no canopy stands between (the needles as the tree model draws them, three
// cones), and backed against the south fence or a box, the camera rises and looks down from
// where the whole creature and the ground ahead of it are in the picture, rather than being
// pulled in against its back.
#include "app/GameComponents.h"
#include "engine/camera/FollowCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/components/Camera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wb::test {
namespace {

using Change = ScriptedInput::Change;

struct CameraFraming : ::testing::TestWithParam<const char*> {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    SceneObject* creature = nullptr;
    SceneObject* camera = nullptr;

    void SetUp() override {
        registerGameComponents(registry);
        tw.world.services().setResources(&resources);
        tw.world.setSceneSource(loader.source());
        std::string error;
        ASSERT_TRUE(tw.world.loadSceneNow(GetParam(), error)) << error;
        creature = tw.world.findObject(GetParam());
        camera = tw.world.findObject("MainCamera");
        ASSERT_NE(creature, nullptr);
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->getComponent<FollowCamera>(), nullptr);
    }
    // Puts the creature at `at` facing `yaw` and lets the camera settle for a second.
    void standAt(Vector3 at, float yaw) {
        creature->transform().setLocalPosition(at);
        creature->transform().setLocalEulerAngles({0, yaw, 0});
        tw.steps(60);
    }
    // Whether `p` is inside the camera's picture (its vertical field of view on the level's
    // 9:16 portrait screen), in front of it.
    bool inPicture(Vector3 p) const {
        const Transform& t = camera->transform();
        const Vector3 d = p - t.position();
        const Vector3 forward = t.forward(), right = t.right(), up = t.up();
        const float depth = dot(d, forward);
        if (depth <= 0.1f) {
            return false;
        }
        const float fov = camera->getComponent<Camera>()->fieldOfView;
        const float halfHeight = std::tan(fov * 0.5f / 57.29578f) * depth;
        const float halfWidth = halfHeight * 9.0f / 16.0f;
        return std::fabs(dot(d, up)) < halfHeight && std::fabs(dot(d, right)) < halfWidth;
    }
};

// A tree's needles as the level's tree model draws them: three cones (foot height, top height,
// foot radius) of a pine of scale s, which its trunk's collider gives (0.8 s wide).
struct Pine {
    Vector3 base;
    float s;
    bool holds(Vector3 p) const {
        const float cones[3][3] = {{1.4f, 3.6f, 1.6f}, {2.4f, 4.5f, 1.25f}, {3.4f, 5.4f, 0.85f}};
        const float distance = std::hypot(p.x - base.x, p.z - base.z);
        for (const auto& cone : cones) {
            const float foot = cone[0] * s, top = cone[1] * s;
            if (p.y > foot && p.y < top && distance < cone[2] * s * (top - p.y) / (top - foot)) {
                return true;
            }
        }
        return false;
    }
};

TEST_P(CameraFraming, WalkingPastATreeNoCanopyHidesTheCreature) {
    std::vector<Pine> pines;
    for (auto& scene : tw.world.loadedScenes()) {
        for (auto& o : scene->objects()) {
            if (o->name().starts_with("Tree") && o->getComponent<BoxCollider>()) {
                pines.push_back(
                    {o->transform().position(), o->getComponent<BoxCollider>()->size.x / 0.8f});
            }
        }
    }
    ASSERT_GE(pines.size(), 20u);
    // North at x = 16 past the tree at (14.95, 117.3), at walking pace from z = 106 to 128.
    creature->transform().setLocalPosition({16, 0, 106});
    creature->transform().setLocalEulerAngles({0, 0, 0});
    tw.input().at(tw.world.services().clock().frameCount() + 1, Change::hold(Key::ArrowUp));
    tw.input().at(tw.world.services().clock().frameCount() + 1, Change::axis("Vertical", 1));
    int hidden = 0;
    for (int frame = 0; frame < 220; ++frame) {
        tw.step();
        // The creature's middle and its head's height, seen from the camera.
        const Vector3 feet = creature->transform().position();
        for (const float y : {0.6f, 1.2f}) {
            const Vector3 from = camera->transform().position(), to = feet + Vector3{0, y, 0};
            bool blocked = false;
            for (int i = 1; i < 200 && !blocked; ++i) {
                const Vector3 p = from + (to - from) * (static_cast<float>(i) / 200.0f);
                for (const Pine& pine : pines) {
                    blocked = blocked || pine.holds(p);
                }
            }
            hidden += blocked ? 1 : 0;
        }
    }
    EXPECT_GT(creature->transform().position().z, 125.0f) << "walked past the tree";
    EXPECT_EQ(hidden, 0) << "frames and heights at which the needles stood between";
}

TEST_P(CameraFraming, BackedAgainstAFenceOrABoxTheCameraRisesAndFramesTheCreature) {
    struct Case {
        const char* what;
        Vector3 at;
        float yaw;
    } cases[] = {{"the south fence", {0, 0, -98.9f}, 0},
                 {"the box at (-8, 1, 10)", {-8, 0, 11.6f}, 0},
                 {"the east fence", {123.9f, 0, 30}, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standAt(c.at, c.yaw);
        const Vector3 feet = creature->transform().position();
        const Vector3 eye = camera->transform().position();
        const float radius = creature->getComponent<CapsuleMover>()->radius;
        const float height = creature->getComponent<CapsuleMover>()->height;
        EXPECT_GT((eye - (feet + Vector3{0, 1.2f, 0})).magnitude(), 2.5f)
            << "not pulled in against the creature's back";
        EXPECT_GT(eye.y - feet.y, 3.0f) << "risen above it";
        // The whole creature (its capsule's corners) and the ground two metres ahead of it.
        const Vector3 ahead = creature->transform().forward();
        const Vector3 side = creature->transform().right();
        for (const float up : {0.0f, height}) {
            for (const float along : {-radius - 0.5f, radius + 0.5f}) {
                for (const float across : {-radius, radius}) {
                    const Vector3 p = feet + ahead * along + side * across + Vector3{0, up, 0};
                    EXPECT_TRUE(inPicture(p)) << "creature corner " << along << ", " << up;
                }
            }
        }
        EXPECT_TRUE(inPicture(feet + ahead * 2.0f)) << "the ground ahead";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraFraming, ::testing::Values("Wolf", "Ape"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace wb::test
