// The shipped levels as a player finds them: fences the creature runs into before it is 250
// units from its start, a ground under all of it, trees and rocks to look at, ramps the creature
// climbs, a clear straight run ahead of the start, and the flashlight off in daylight.
#include "app/GameComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GroundPlane.h"
#include "engine/physics/RampCollider.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/resources/ModelAsset.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/components/LightSource.h"
#include "platform/components/Model.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace wb::test {
namespace {

using Change = ScriptedInput::Change;

struct LevelLayout : ::testing::TestWithParam<const char*> {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    SceneObject* creature = nullptr;

    void SetUp() override {
        registerGameComponents(registry);
        tw.world.services().setResources(&resources);
        tw.world.setSceneSource(loader.source());
        std::string error;
        ASSERT_TRUE(tw.world.loadSceneNow(GetParam(), error)) << error;
        creature = tw.world.findObject(GetParam());
        ASSERT_NE(creature, nullptr);
        tw.step();
    }
    void forEachObject(const std::function<void(SceneObject&)>& visit) {
        for (auto& scene : tw.world.loadedScenes()) {
            for (auto& o : scene->objects()) {
                visit(*o);
            }
        }
    }
    // The battle run at full speed (or, with `stance` Digit1, the walk) for `seconds` of frames
    // of `dt`, from `from` facing `yaw` degrees.
    Vector3 run(Vector3 from, float yaw, float seconds, float dt = TestWorld::kFrameTime,
                Key stance = Key::Digit2) {
        creature->transform().setLocalPosition(from);
        creature->transform().setLocalEulerAngles({0, yaw, 0});
        const std::uint64_t now = tw.world.services().clock().frameCount() + 1;
        tw.input().at(now, Change::hold(stance));
        tw.input().at(now, Change::hold(Key::ArrowUp));
        tw.input().at(now, Change::axis("Vertical", 1));
        tw.steps(static_cast<int>(std::lround(seconds / dt)), dt);
        tw.input().at(tw.world.services().clock().frameCount() + 1, Change::axis("Vertical", 0));
        tw.input().at(tw.world.services().clock().frameCount() + 1, Change::release(Key::ArrowUp));
        tw.input().at(tw.world.services().clock().frameCount() + 1, Change::release(stance));
        tw.steps(2, dt);
        return creature->transform().position();
    }
};

TEST_P(LevelLayout, RunningAnyWayTheCreatureMeetsAFenceWithin250UnitsOnGround) {
    // Twenty seconds of the battle run, 420 units, in eight directions from the start.
    Vector3 groundMin, groundMax;
    forEachObject([&](SceneObject& o) {
        if (o.getComponent<GroundPlane>()) {
            auto asset = resources.load<ModelAsset>(o.getComponent<Model>()->model);
            ASSERT_TRUE(asset);
            groundMin = o.transform().position() + asset->boundsMin;
            groundMax = o.transform().position() + asset->boundsMax;
        }
    });
    for (float yaw = 0; yaw < 360; yaw += 45) {
        SCOPED_TRACE(yaw);
        const Vector3 end = run({0, 0, 0}, yaw, 20);
        EXPECT_LT(std::hypot(end.x, end.z), 250.0f);
        EXPECT_NEAR(end.y, 0.0f, 1e-3f);
        EXPECT_TRUE(end.x > groundMin.x && end.x < groundMax.x && end.z > groundMin.z &&
                    end.z < groundMax.z)
            << "off the ground's model at " << end.x << ", " << end.z;
    }
    // The ground's model reaches past every collider, the fences too.
    forEachObject([&](SceneObject& o) {
        if (auto* box = o.getComponent<BoxCollider>()) {
            EXPECT_GT(box->min().x, groundMin.x) << o.name();
            EXPECT_LT(box->max().x, groundMax.x) << o.name();
            EXPECT_GT(box->min().z, groundMin.z) << o.name();
            EXPECT_LT(box->max().z, groundMax.z) << o.name();
        }
    });
}

TEST_P(LevelLayout, NoFrameTimeCarriesTheBattleRunThroughAFence) {
    // Up to the game's 0.1 s cap: two seconds of the run (42 units) from 20 units inside each
    // fence, straight at it, end against it, inside the level.
    struct Case {
        const char* fence;
        Vector3 from;
        float yaw;
    } cases[] = {{"north", {0, 0, 140}, 0},
                 {"south", {0, 0, -80}, 180},
                 {"east", {105, 0, 30}, 90},
                 {"west", {-105, 0, 30}, 270}};
    for (float dt : {1.0f / 60.0f, 0.033f, 0.05f, 0.075f, 0.1f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.fence) + " fence, dt " + std::to_string(dt));
            const Vector3 end = run(c.from, c.yaw, 2.0f, dt);
            EXPECT_TRUE(end.x > -124.5f && end.x < 124.5f && end.z > -99.5f && end.z < 159.5f)
                << "outside the level at " << end.x << ", " << end.z;
            EXPECT_NEAR(end.y, 0.0f, 1e-3f);
        }
    }
}

TEST_P(LevelLayout, EachRampLeadsOntoItsPlatformAlongItAndBackDownAtAnyFrameTime) {
    // From three units before the ramp's low side, at walking pace, up it and on to the
    // platform's far half; then turned round, back over the platform and down to the ground.
    struct Case {
        const char* ramp;
        const char* platform;
        Vector3 from;
        float yaw;
    } cases[] = {{"RampWestUp", "PlatformWest", {-30, 0, 47}, 0},
                 {"RampEastUp", "PlatformEast", {21, 0, 110}, 90}};
    for (float dt : {1.0f / 60.0f, 0.05f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.ramp) + ", dt " + std::to_string(dt));
            SceneObject* platform = tw.world.findObject(c.platform);
            ASSERT_NE(platform, nullptr);
            const BoxCollider& top = *platform->getComponent<BoxCollider>();
            const Vector3 centre = (top.min() + top.max()) * 0.5f;
            const Vector3 from = c.from;
            // Up to two metres past the platform's centre.
            const float there = std::hypot(centre.x - from.x, centre.z - from.z) + 2.0f;
            const Vector3 up = run(from, c.yaw, there / 6.0f, dt, Key::Digit1);
            EXPECT_NEAR(up.y, top.max().y, 1e-3f) << "on the platform";
            EXPECT_NEAR(std::hypot(up.x - from.x, up.z - from.z), there, 0.3f)
                << "walked all the way: " << up.x << ", " << up.z;
            const Vector3 down = run(up, c.yaw + 180.0f, there / 6.0f, dt, Key::Digit1);
            EXPECT_NEAR(down.y, 0.0f, 1e-3f) << "back on the ground";
            EXPECT_NEAR(std::hypot(down.x - from.x, down.z - from.z), 0.0f, 0.3f)
                << "walked all the way back: " << down.x << ", " << down.z;
        }
    }
}

TEST_P(LevelLayout, TheRunAheadOfTheStartIsClearFlatAndStraightForAHundredUnits) {
    // 6.25 s of the battle run straight ahead (the wolf's 21 units a second, the ape's 18: over
    // a hundred units either way) end where nothing stopped it.
    const float speed = std::string(GetParam()) == "Wolf" ? 21.0f : 18.0f;
    const Vector3 end = run({0, 0, 0}, 0, 6.25f);
    EXPECT_NEAR(end.x, 0.0f, 1e-3f);
    EXPECT_NEAR(end.y, 0.0f, 1e-3f);
    EXPECT_NEAR(end.z, speed * 6.25f, 1e-3f);
}

TEST_P(LevelLayout, TreesAndRocksStandAroundAndEveryRampCanBeClimbed) {
    // Each tree and rock stands where its collider is, all drawn by one model of each.
    int trees = 0, rocks = 0, ramps = 0;
    Vector3 treesMin, treesMax;
    forEachObject([&](SceneObject& o) {
        if (auto* model = o.getComponent<Model>(); model && model->model == "models/LevelTrees") {
            auto asset = resources.load<ModelAsset>(model->model);
            ASSERT_TRUE(asset);
            treesMin = asset->boundsMin;
            treesMax = asset->boundsMax;
        }
    });
    forEachObject([&](SceneObject& o) {
        if (o.getComponent<BoxCollider>() == nullptr) {
            return;
        }
        if (o.name().starts_with("Tree")) {
            ++trees;
            const Vector3 p = o.transform().position();
            EXPECT_TRUE(p.x > treesMin.x && p.x < treesMax.x && p.z > treesMin.z &&
                        p.z < treesMax.z)
                << o.name() << " outside the trees' model";
        }
        rocks += o.name().starts_with("Rock");
    });
    EXPECT_GE(trees, 20);
    EXPECT_GE(rocks, 10);
    std::vector<RampCollider*> found;
    forEachObject([&](SceneObject& o) {
        if (auto* ramp = o.getComponent<RampCollider>()) {
            found.push_back(ramp);
        }
    });
    for (RampCollider* ramp : found) {
        SCOPED_TRACE(ramp->object().name());
        ++ramps;
        // From two units before the low side, straight up the slope for its length.
        const Vector3 lo = ramp->min(), hi = ramp->max();
        const Vector3 mid = (lo + hi) * 0.5f;
        Vector3 from;
        float yaw = 0, length = 0;
        switch (ramp->rise) {
        case RampRise::PlusZ:
            from = {mid.x, 0, lo.z - 2}, yaw = 0, length = hi.z - lo.z;
            break;
        case RampRise::MinusZ:
            from = {mid.x, 0, hi.z + 2}, yaw = 180, length = hi.z - lo.z;
            break;
        case RampRise::PlusX:
            from = {lo.x - 2, 0, mid.z}, yaw = 90, length = hi.x - lo.x;
            break;
        case RampRise::MinusX:
            from = {hi.x + 2, 0, mid.z}, yaw = 270, length = hi.x - lo.x;
            break;
        }
        // Walking pace (6 a second) to just short of the top end.
        creature->transform().setLocalPosition(from);
        creature->transform().setLocalEulerAngles({0, yaw, 0});
        const std::uint64_t now = tw.world.services().clock().frameCount() + 1;
        tw.input().at(now, Change::hold(Key::Digit1));
        tw.input().at(now, Change::hold(Key::ArrowUp));
        tw.input().at(now, Change::axis("Vertical", 1));
        tw.steps(static_cast<int>((length + 1.5f) / 6.0f * 60.0f));
        tw.input().at(tw.world.services().clock().frameCount() + 1, Change::axis("Vertical", 0));
        tw.input().at(tw.world.services().clock().frameCount() + 1, Change::release(Key::ArrowUp));
        tw.input().at(tw.world.services().clock().frameCount() + 1, Change::release(Key::Digit1));
        tw.steps(2);
        EXPECT_GT(creature->transform().position().y, ramp->size.y * 0.8f)
            << "up the slope, near the top";
    }
    EXPECT_GE(ramps, 2);
}

TEST_P(LevelLayout, TheFlashlightStartsOffUnderTheSun) {
    bool sun = false;
    forEachObject([&](SceneObject& o) {
        if (auto* light = o.getComponent<LightSource>()) {
            sun = sun || (light->kind == LightKind::Directional && light->activeAndEnabled() &&
                          light->intensity >= 1.0f);
        }
    });
    ASSERT_TRUE(sun) << "a daylight level";
    SceneObject* flashlight = tw.world.findObject(std::string(GetParam()) + "/Flashlight");
    ASSERT_NE(flashlight, nullptr);
    EXPECT_FALSE(flashlight->getComponent<LightSource>()->enabled());
    // F still switches it on.
    tw.input().at(tw.world.services().clock().frameCount() + 1, Change::tap(Key::KeyF));
    tw.step();
    EXPECT_TRUE(flashlight->getComponent<LightSource>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayout, ::testing::Values("Wolf", "Ape"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace wb::test
