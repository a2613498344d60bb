// The creatures' feet on the ground while they walk and run in their levels: each locomotion
// clip plays at the rate the ground speed asks (its controller state's stride), so a paw that
// stands on the ground stays where it stands while the body passes over it. Measured on the
// paws' own points (the skinned place of the ground point under each foot's joint), frame by
// frame, at the levels' speeds.
#include "app/GameComponents.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/Pose.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/resources/ModelAsset.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/components/AnimationStateMachine.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace wb::test {
namespace {

using Change = ScriptedInput::Change;

struct Paw {
    int joint = -1;
    Vector3 bindPoint; // model space, in the bind pose: on the ground under the joint
};

// The joints that carry the feet, and the ground point under each in the bind pose.
std::vector<Paw> pawsOf(const ModelAsset& model, const std::vector<const char*>& joints) {
    const Skeleton& sk = model.skeleton;
    Pose rest;
    rest.resize(sk);
    for (std::size_t i = 0; i < sk.joints.size(); ++i) {
        rest.joints[i] = sk.joints[i].rest;
    }
    std::vector<Matrix4x4> world(sk.joints.size()), skin(sk.joints.size());
    skinMatrices(sk, rest, world, skin);
    std::vector<Paw> paws;
    for (const char* name : joints) {
        Paw p;
        p.joint = sk.find(name);
        EXPECT_GE(p.joint, 0) << name;
        if (p.joint >= 0) {
            const Vector3 at = world[static_cast<std::size_t>(p.joint)].multiplyPoint({});
            p.bindPoint = {at.x, 0.0f, at.z};
        }
        paws.push_back(p);
    }
    return paws;
}

struct Level {
    const char* scene;
    const char* creature;
    const char* model;
    std::vector<const char*> feet;
};

struct PlantedFeet : ::testing::TestWithParam<Level> {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    void SetUp() override {
        registerGameComponents(registry);
        tw.world.services().setResources(&resources);
        tw.world.setSceneSource(loader.source());
    }
};

// Over two full strides of steady walking and of the battle run, each paw's lowest stretch (the
// frames in which it is within 5 mm of the lowest it gets) moves on the ground by a small part
// of what the body moves meanwhile; before the clips followed the ground speed, every paw went
// along with the body (41 to 60 px of 49).
TEST_P(PlantedFeet, APawOnTheGroundStaysWhileTheBodyPasses) {
    const Level& level = GetParam();
    std::string error;
    ASSERT_TRUE(tw.world.loadSceneNow(level.scene, error)) << error;
    SceneObject* creature = tw.world.findObject(level.creature);
    ASSERT_NE(creature, nullptr);
    auto* machine = creature->getComponent<AnimationStateMachine>();
    auto model = resources.load<ModelAsset>(level.model);
    ASSERT_TRUE(model);
    const std::vector<Paw> paws = pawsOf(*model, level.feet);
    const Skeleton& sk = model->skeleton;
    Pose pose;
    pose.resize(sk);
    std::vector<Matrix4x4> world(sk.joints.size()), skin(sk.joints.size());

    for (const bool battle : {false, true}) {
        SCOPED_TRACE(battle ? "battle run" : "walk");
        ScriptedInput& in = tw.input();
        in.hold(Key::ArrowUp);
        in.setAxis("Vertical", 1);
        if (battle) {
            in.hold(Key::Digit2);
        }
        tw.steps(60); // into the clip, past its fade
        ASSERT_EQ(machine->stateName(), battle ? "battleRun" : "walk");
        // Two strides' worth of frames: each paw's place on the ground and its height.
        struct Sample {
            Vector3 body;
            std::vector<Vector3> paws;
        };
        std::vector<Sample> samples;
        for (int f = 0; f < 90; ++f) {
            tw.step();
            const AnimationPlayhead& head = machine->playhead();
            ASSERT_LT(head.fromClip, 0) << "no fade in a steady gait";
            sampleClip(sk, model->clips[static_cast<std::size_t>(head.clip)], head.time, pose);
            skinMatrices(sk, pose, world, skin);
            const Matrix4x4 toWorld = creature->transform().localToWorld();
            Sample s{creature->transform().position(), {}};
            for (const Paw& p : paws) {
                s.paws.push_back(toWorld.multiplyPoint(
                    skin[static_cast<std::size_t>(p.joint)].multiplyPoint(p.bindPoint)));
            }
            samples.push_back(std::move(s));
        }
        for (std::size_t p = 0; p < paws.size(); ++p) {
            SCOPED_TRACE(level.feet[p]);
            float lowest = 1e9f;
            for (const Sample& s : samples) {
                lowest = std::min(lowest, s.paws[p].y);
            }
            // Every stretch of consecutive frames on the ground.
            int stretches = 0;
            for (std::size_t f = 0; f < samples.size();) {
                if (samples[f].paws[p].y > lowest + 0.005f) {
                    ++f;
                    continue;
                }
                std::size_t end = f;
                while (end + 1 < samples.size() && samples[end + 1].paws[p].y <= lowest + 0.005f) {
                    ++end;
                }
                if (end > f && f > 0 && end + 1 < samples.size()) { // whole stretches only
                    auto along = [](Vector3 a, Vector3 b) {
                        return std::hypot(b.x - a.x, b.z - a.z);
                    };
                    const float paw = along(samples[f].paws[p], samples[end].paws[p]);
                    const float body = along(samples[f].body, samples[end].body);
                    ++stretches;
                    EXPECT_LT(paw, 0.1f * body + 0.01f)
                        << "frames " << f << " to " << end << ": the paw slid " << paw
                        << " m while the body went " << body << " m";
                }
                f = end + 1;
            }
            EXPECT_GE(stretches, 1) << "the paw never stood on the ground";
        }
        in.release(Key::ArrowUp);
        in.release(Key::Digit2);
        in.setAxis("Vertical", 0);
        tw.steps(30);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PlantedFeet,
    ::testing::Values(
        Level{"Wolf", "Wolf", "models/Wolf", {"kneeLF", "kneeRF", "footLB", "footRB"}},
        Level{"Ape", "Ape", "models/ApeBeast", {"ankleL", "ankleR"}}),
    [](const auto& info) { return std::string(info.param.scene); });

} // namespace
} // namespace wb::test
