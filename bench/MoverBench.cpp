// What the capsule mover costs among the shipped Wolf level's colliders, and the shipped level's
// frame with a crowd in it.
//
// BM_CapsuleMoveInWolfLevel: one move of a capsule (the wolf's) at the battle run's 21 units a
// second, by the frame time's worth of travel (argument: milliseconds), from 1024 places spread
// over the level (most in the open, some beside a tree, a rock, a box, a fence or a ramp), in
// every direction: the average cost of a move as the creatures make them.
// BM_WolfLevelWithCreatures: the shipped Wolf level (its own wolf, camera, GUI-less) with N more
// wolves, each with its mover and controller, spread over the level in the battle run and
// turning, at 1/60 s frames and at the 0.1 s cap.
#include "app/GameComponents.h"
#include "creature/Wolf_ctrl.h"
#include "engine/EngineServices.h"
#include "engine/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/components/AnimationStateMachine.h"
#include "round/Round.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace wb {
namespace {

// The shipped Wolf level, loaded as the game loads it.
struct WolfLevel {
    World world;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    std::string error;
    bool loaded = false;

    WolfLevel() {
        registerGameComponents(registry);
        world.setSceneSource(loader.source());
        loaded = world.loadSceneNow("Wolf", error);
        // The round's clock would end the round after 90 s of play and stand the level still
        // behind its results: a run of millions of frames would time a paused world.
        if (SceneObject* round = world.findObject("Round")) {
            round->getComponent<Round>()->timeLimit = 1e9f;
        }
    }
};

// A fixed sequence, so every run moves through the same places.
struct Sequence {
    std::uint32_t s = 12345;
    float next() { // in [0, 1)
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

void BM_CapsuleMoveInWolfLevel(benchmark::State& state) {
    WolfLevel level;
    if (!level.loaded) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    level.world.step(1.0f / 60.0f);
    const PhysicsScene& physics = level.world.services().physics();
    const float dt = static_cast<float>(state.range(0)) / 1000.0f;
    const float travel = 21.0f * dt;
    struct Move {
        Vector3 start, d;
    };
    std::vector<Move> moves;
    Sequence seq;
    // Within the fences (x -125..125, z -100..160), a third of them hard by a collider.
    const auto& boxes = physics.boxes();
    for (int i = 0; i < 1024; ++i) {
        Vector3 at{-124.0f + 248.0f * seq.next(), 0.0f, -99.0f + 258.0f * seq.next()};
        if (i % 3 == 0) {
            const BoxCollider& box = *boxes[static_cast<std::size_t>(i / 3) % boxes.size()];
            const Vector3 lo = box.min(), hi = box.max();
            // A metre outside one of the box's sides, at its middle.
            const Vector3 mid = (lo + hi) * 0.5f;
            switch (i / 3 % 4) {
            case 0:
                at = {lo.x - 1.0f, 0.0f, mid.z};
                break;
            case 1:
                at = {hi.x + 1.0f, 0.0f, mid.z};
                break;
            case 2:
                at = {mid.x, 0.0f, lo.z - 1.0f};
                break;
            default:
                at = {mid.x, 0.0f, hi.z + 1.0f};
                break;
            }
        }
        const float heading = 6.2831853f * seq.next();
        moves.push_back(
            {at, {std::sin(heading) * travel, -20.0f * dt * dt, std::cos(heading) * travel}});
    }
    const CapsuleShape wolf{0.5f, 1.5f, 0.01f};
    std::size_t i = 0;
    for (auto _ : state) {
        const Move& m = moves[i];
        i = (i + 1) % moves.size();
        benchmark::DoNotOptimize(physics.moveCapsule(wolf, m.start, m.d, true));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CapsuleMoveInWolfLevel)->Arg(16)->Arg(50)->Arg(100);

void BM_WolfLevelWithCreatures(benchmark::State& state) {
    WolfLevel level;
    if (!level.loaded) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    const int n = static_cast<int>(state.range(0));
    const float dt = static_cast<float>(state.range(1)) / 1000.0f;
    Sequence seq;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = level.world.createObject("Crowd");
        o.transform().setLocalPosition(
            {-120.0f + 240.0f * seq.next(), 0.0f, -95.0f + 250.0f * seq.next()});
        o.transform().setLocalEulerAngles({0.0f, 360.0f * seq.next(), 0.0f});
        o.addComponent<AnimationStateMachine>();
        o.addComponent<CapsuleMover>().height = 1.5f;
        o.addComponent<Wolf_ctrl>();
    }
    ScriptedInput& in = level.world.services().scriptedInput();
    in.hold(Key::ArrowUp);
    in.hold(Key::Digit2);
    in.setAxis("Vertical", 1);
    in.setAxis("Horizontal", 0.3f);
    level.world.step(dt);
    for (auto _ : state) {
        level.world.step(dt);
    }
    if (level.world.services().playState().paused()) {
        state.SkipWithError("the level stood still during the run");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WolfLevelWithCreatures)
    ->ArgsProduct({{1, 10, 100, 1000}, {16, 100}})
    ->ArgNames({"creatures", "dt_ms"});

} // namespace
} // namespace wb
