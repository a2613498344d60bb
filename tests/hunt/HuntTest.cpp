// The hunt in the shipped levels: an attack's hit event lands on what lies within its reach in
// front of the creature (a bite catches a hare, a slam breaks every target within its radius),
// and the hares flee from their hunter and keep inside the fences, a seeded run repeating bit
// for bit, without allocating in a steady frame.
#include "app/AnimationEvents.h"
#include "app/GameComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/SceneLoader.h"
#include "hunt/AttackHits.h"
#include "hunt/BreakableTarget.h"
#include "hunt/Prey.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace wb::test {
namespace {

using Change = ScriptedInput::Change;

// A shipped level, loaded with the game's components and animation events.
struct LevelWorld {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    AnimationEvents events;

    LevelWorld() {
        registerGameComponents(registry);
        tw.world.services().setResources(&resources);
        tw.world.services().animation().setEventSink(&events);
        tw.world.setSceneSource(loader.source());
    }
    ~LevelWorld() { tw.world.services().animation().setEventSink(nullptr); }
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    void load(const char* scene) {
        std::string error;
        ASSERT_TRUE(tw.world.loadSceneNow(scene, error)) << error;
    }
    SceneObject& object(const std::string& name) {
        SceneObject* o = tw.world.findObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    template <class T> std::vector<T*> all() {
        std::vector<T*> found;
        tw.world.services().scenes().forEachObject([&](SceneObject& o) {
            if (T* t = o.getComponent<T>()) {
                found.push_back(t);
            }
            return true;
        });
        return found;
    }
    // Taps an attack and plays on until its clip has ended.
    void attack(Change tap) {
        tw.input().at(tw.world.services().clock().frameCount() + 1, tap);
        tw.steps(90);
    }
};

struct Level : LevelWorld, ::testing::Test {};

float horizontalDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(Level, ABiteCatchesTheHareInReachInFrontAndNoOther) {
    struct Case {
        const char* what;
        Vector3 offset; // from the wolf, which faces +Z
        bool caught;
    } cases[] = {
        {"in front, close", {0, 0, 1.2f}, true},
        {"in front, at the edge of the reach", {0.3f, 0, 1.75f}, true},
        {"ahead but too far", {0, 0, 2.4f}, false},
        {"behind", {0, 0, -1.2f}, false},
        {"beside", {1.3f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("Wolf");
        SceneObject& wolf = object("Wolf");
        SceneObject& hare = object("Hare1");
        auto* prey = hare.getComponent<Prey>();
        prey->noticeRadius = 0; // holds still for the bite
        hare.transform().setPosition(wolf.transform().position() + c.offset);
        tw.step();
        EXPECT_EQ(std::string(prey->stateName()), "graze");
        attack(Change::tapPointer(0));
        EXPECT_EQ(std::string(wolf.getComponent<AnimationStateMachine>()->stateName()), "idle");
        EXPECT_EQ(prey->done(), c.caught);
        EXPECT_EQ(wolf.getComponent<AttackHits>()->hits(), c.caught ? 1 : 0);
        if (c.caught) {
            EXPECT_EQ(std::string(prey->stateName()), "down");
            EXPECT_EQ(hare.transform()
                          .children()[0]
                          ->object()
                          .getComponent<AnimationStateMachine>()
                          ->stateName(),
                      "down");
            // A second bite on the caught hare counts nothing more.
            attack(Change::tapPointer(0));
            EXPECT_EQ(wolf.getComponent<AttackHits>()->hits(), 1);
        }
        // The other hares, far off, are untouched.
        int done = 0;
        for (Prey* p : all<Prey>()) {
            done += p->done() ? 1 : 0;
        }
        EXPECT_EQ(done, c.caught ? 1 : 0);
    }
}

TEST_F(Level, ASlamBreaksEveryTargetWithinItsRadiusAndNoneBeyond) {
    load("Ape");
    SceneObject& ape = object("Ape");
    const Vector3 at = ape.transform().position();
    std::vector<BreakableTarget*> targets = all<BreakableTarget>();
    ASSERT_GE(targets.size(), 8u);
    // The slam reaches 3 m to a target's edge: the first four stand within it all round (one
    // behind the ape), the rest beyond.
    const Vector3 places[] = {{0, 0, 2.5f}, {2.5f, 0, 1},  {-2, 0, -2.5f},  {0, 0, -3.4f},
                              {0, 0, 4.5f}, {-4.2f, 0, 0}, {3.6f, 0, 3.6f}, {0, 0, -6}};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        targets[i]->transform().setPosition(at + places[i % std::size(places)] +
                                            Vector3{i < std::size(places) ? 0.0f : 40.0f, 0, 0});
    }
    const std::size_t boxesBefore = all<BoxCollider>().size();
    tw.step();
    attack(Change::tapPointer(2));
    ASSERT_EQ(std::string(ape.getComponent<AnimationStateMachine>()->stateName()), "idle");
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const float gap =
            horizontalDistance(targets[i]->transform().position(), at) - targets[i]->radius;
        SCOPED_TRACE(targets[i]->object().name() + " " + std::to_string(gap) + " m off");
        const bool within = i < 4;
        EXPECT_EQ(targets[i]->done(), within);
        EXPECT_EQ(std::string(targets[i]->stateName()), within ? "broken" : "standing");
        EXPECT_EQ(targets[i]->intact.alive(), !within) << "the whole one no longer collides";
        ASSERT_TRUE(targets[i]->broken);
        EXPECT_EQ(targets[i]->broken->activeSelf(), within) << "its pieces show";
        EXPECT_FALSE(targets[i]->settling()) << "the pieces have come to lie";
    }
    EXPECT_EQ(all<BoxCollider>().size(), boxesBefore - 4);
    // A punch at nothing in front is a miss.
    attack(Change::tapPointer(0));
    EXPECT_EQ(ape.getComponent<AttackHits>()->hits(), 4);
}

TEST_F(Level, APunchBreaksTheNearestTargetInFrontOnly) {
    load("Ape");
    SceneObject& ape = object("Ape");
    const Vector3 at = ape.transform().position();
    std::vector<BreakableTarget*> targets = all<BreakableTarget>();
    ASSERT_GE(targets.size(), 3u);
    targets[0]->transform().setPosition(at + Vector3{0, 0, 1.8f});
    targets[1]->transform().setPosition(at + Vector3{0.3f, 0, 2.0f});
    targets[2]->transform().setPosition(at + Vector3{0, 0, -1.5f});
    tw.step();
    attack(Change::tapPointer(0));
    EXPECT_TRUE(targets[0]->done());
    EXPECT_FALSE(targets[1]->done());
    EXPECT_FALSE(targets[2]->done());
    attack(Change::tapPointer(0));
    EXPECT_TRUE(targets[1]->done()) << "the next punch reaches the one behind the first";
    EXPECT_FALSE(targets[2]->done());
}

// Three minutes of a chase: the hunter goes straight for the first hare at 11 m/s (faster than
// the wolf's walk, slower than the hare's flight) wherever it runs. Returns every hare's place,
// frame after frame.
std::vector<Vector3> chase(LevelWorld& level, int frames, float& gapFleeing,
                           float& gapAfterFlight) {
    level.load("Wolf");
    SceneObject& wolf = level.object("Wolf");
    SceneObject& quarry = level.object("Hare1");
    std::vector<Prey*> hares = level.all<Prey>();
    std::vector<Vector3> places;
    wolf.transform().setPosition(quarry.transform().position() + Vector3{0, 0, -16});
    level.tw.step();
    for (int f = 0; f < frames; ++f) {
        Vector3 to = quarry.transform().position() - wolf.transform().position();
        to.y = 0;
        if (to.magnitude() > 1) {
            wolf.transform().setPosition(wolf.transform().position() +
                                         to.normalized() * (11.0f / 60.0f));
        }
        level.tw.step();
        if (f == 30) {
            gapFleeing =
                horizontalDistance(wolf.transform().position(), quarry.transform().position());
        }
        if (f == 150) {
            gapAfterFlight =
                horizontalDistance(wolf.transform().position(), quarry.transform().position());
        }
        for (Prey* p : hares) {
            places.push_back(p->transform().position());
        }
    }
    return places;
}

TEST_F(Level, AHareFleesFromItsHunterAndStaysInsideTheFencesRunAfterRun) {
    constexpr int kFrames = 3 * 60 * 60;
    float gapFleeing = 0, gapAfterFlight = 0;
    const std::vector<Vector3> run = chase(*this, kFrames, gapFleeing, gapAfterFlight);
    EXPECT_EQ(std::string(object("Hare1").getComponent<Prey>()->stateName()), "flee");
    // Two seconds of flight at 13 m/s from a hunter at 11 m/s open the gap by 4 m.
    EXPECT_GT(gapAfterFlight, gapFleeing + 3.5f);
    // The fences' inner faces stand at x = +-124.5, z = -99.5 and 159.5.
    for (std::size_t i = 0; i < run.size(); ++i) {
        const Vector3 p = run[i];
        ASSERT_TRUE(p.x > -124.5f && p.x < 124.5f && p.z > -99.5f && p.z < 159.5f)
            << "a hare at " << p.x << ", " << p.z << " in frame " << i / 8;
    }
    EXPECT_EQ(tw.countLogged("warning"), 0);

    // Seeded: the same chase again, bit for bit.
    float firstAgain = 0, flightAgain = 0;
    LevelWorld other;
    const std::vector<Vector3> repeat = chase(other, kFrames, firstAgain, flightAgain);
    ASSERT_EQ(repeat.size(), run.size());
    for (std::size_t i = 0; i < run.size(); ++i) {
        ASSERT_TRUE(repeat[i].x == run[i].x && repeat[i].z == run[i].z) << "frame " << i / 8;
    }
}

TEST_F(Level, AWolfThatRunsItDownInTheBattleStanceCatchesAHare) {
    // A player's chase: the battle run, steered at the first hare, a bite once it is close.
    load("Wolf");
    SceneObject& wolf = object("Wolf");
    SceneObject& hare = object("Hare1");
    auto* prey = hare.getComponent<Prey>();
    auto& in = tw.input();
    const auto frame = [&] { return tw.world.services().clock().frameCount() + 1; };
    in.at(1, Change::hold(Key::Digit2));
    in.at(3, Change::release(Key::Digit2));
    in.at(4, Change::hold(Key::ArrowUp));
    in.at(4, Change::axis("Vertical", 1));
    tw.steps(5);
    int frames = 0;
    bool fled = false;
    for (; frames < 60 * 60 && !prey->done(); ++frames) {
        Vector3 to = hare.transform().position() - wolf.transform().position();
        to.y = 0;
        const Vector3 ahead = wolf.transform().forward();
        // Degrees to turn right (the yaw's sense) to face the hare.
        float error = (std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z)) * 57.29578f;
        error = std::remainder(error, 360.0f);
        in.at(frame(), Change::axis("Horizontal", std::clamp(error / 10.0f, -1.0f, 1.0f)));
        if (to.magnitude() < 4 && frames % 20 == 0) {
            in.at(frame(), Change::tapPointer(0));
        }
        tw.step();
        fled = fled || prey->state() == Prey::State::Flee;
    }
    EXPECT_TRUE(fled);
    EXPECT_TRUE(prey->done()) << "not caught in a minute";
    EXPECT_LT(frames, 20 * 60) << "a steered chase takes about ten seconds";
}

TEST_F(Level, ASteadyHuntingFrameAllocatesNothing) {
    load("Wolf");
    // The wolf runs among the hares in its battle stance, biting now and then.
    tw.input().at(1, Change::hold(Key::Digit2));
    tw.input().at(3, Change::release(Key::Digit2));
    tw.input().at(4, Change::hold(Key::ArrowUp));
    tw.input().at(4, Change::axis("Vertical", 1));
    tw.input().at(4, Change::axis("Horizontal", 0.2f));
    for (int f = 100; f < 1300; f += 50) {
        tw.input().at(f, Change::tapPointer(0));
    }
    tw.steps(600);
    AllocationCounter counter;
    tw.steps(600);
    EXPECT_EQ(counter.count(), 0u);
}

} // namespace
} // namespace wb::test
