// What animation costs a creature per frame:
//   StateMachine     the controller's step alone (transitions, clip time, events), headless;
//   PoseAndSkin      what a drawn frame adds on the CPU: two clips sampled, blended, and the
//                    skin matrices made (the renderer's work before the vertex shader);
//   LevelFrame       the shipped level's headless frame with the creature acting, with and
//                    without its controller (the difference is the animation's share);
//   DrawnPoseScene   the pose scene drawn at 540x960, skinned, and in the rest pose.
// The codes cycle through walk, the battle run and every action, so transitions, fades and
// events all run. Allocations per frame are counted (there should be none).
#include "app/Game.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Pose.h"
#include "engine/render/Renderer.h"
#include "engine/resources/DirectoryResources.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/services/SceneManager.h"
#include "round/Round.h"
#include "support/BenchAllocations.h"
#include "support/BenchGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace wb {
namespace {

struct Creature {
    const char* scene;
    const char* object;
    const char* controller;
    const char* model;
    std::vector<int> codes; // the one-shot codes it writes
};
const Creature kCreatures[] = {
    {"Wolf", "Wolf", "animation/Wolf", "models/Wolf", {3, 4, 5, 6, 7, 10, 11, 12, 13}},
    {"Ape",
     "Ape",
     "animation/ApeBeast",
     "models/ApeBeast",
     {3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 16, 20}},
};

// The parameters of frame `f`: a walk, a battle run, and an action every 50 frames.
void write(AnimationStateMachine& m, const Creature& c, std::uint64_t f) {
    const std::uint64_t lap = f % 600;
    m.setInteger("battle", lap >= 300 ? 1 : 0);
    int moving = lap < 150 ? 1 : lap < 300 ? 0 : lap < 450 ? 2 : 0;
    if (f % 50 == 25) {
        moving = c.codes[(f / 50) % c.codes.size()];
    }
    m.setInteger("moving", moving);
}

GameOptions options(const char* scene, int width, int height) {
    return bench::gameOptions(scene, width, height, "animationbench");
}

void BM_StateMachine(benchmark::State& state) {
    const Creature& c = kCreatures[state.range(0)];
    World world;
    world.services().engineLog().capture(true);
    DirectoryResources resources(WB_ASSET_DIR, world.services().engineLog());
    world.services().setResources(&resources);
    AnimationStateMachine* machine = nullptr;
    world.loadSceneNow("Bench", [&](World& w) {
        machine = &w.createObject(c.object).addComponent<AnimationStateMachine>();
        machine->controller = c.controller;
    });
    world.step(1.0f / 60.0f);
    std::uint64_t f = 0;
    for (int i = 0; i < 1200; ++i) { // every state once
        write(*machine, c, f++);
        world.services().animation().advance(1.0f / 60.0f);
    }
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        write(*machine, c, f++);
        world.services().animation().advance(1.0f / 60.0f);
    }
    state.counters["allocs/frame"] = double(bench::allocationCount() - before) /
                                     double(std::max<std::int64_t>(1, state.iterations()));
    state.SetLabel(c.object);
}
BENCHMARK(BM_StateMachine)->Arg(0)->Arg(1);

void BM_PoseAndSkin(benchmark::State& state) {
    const Creature& c = kCreatures[state.range(0)];
    World world;
    world.services().engineLog().capture(true);
    DirectoryResources resources(WB_ASSET_DIR, world.services().engineLog());
    auto model = resources.load<ModelAsset>(c.model);
    if (!model) {
        state.SkipWithError("no model");
        return;
    }
    const Skeleton& sk = model->skeleton;
    Pose a, b, blended;
    for (Pose* p : {&a, &b, &blended}) {
        p->resize(sk);
    }
    std::vector<Matrix4x4> worldM(sk.joints.size()), skin(sk.joints.size());
    const AnimationClip& walk = model->clips[static_cast<std::size_t>(model->findClip("walk"))];
    const AnimationClip& run = model->clips[static_cast<std::size_t>(model->findClip("battleRun"))];
    float t = 0;
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        sampleClip(sk, walk, std::fmod(t, walk.duration), a);
        sampleClip(sk, run, std::fmod(t, run.duration), b);
        blendPoses(a, b, 0.5f, blended);
        skinMatrices(sk, blended, worldM, skin);
        benchmark::DoNotOptimize(skin.data());
    }
    state.counters["allocs/frame"] = double(bench::allocationCount() - before) /
                                     double(std::max<std::int64_t>(1, state.iterations()));
    state.counters["joints"] = double(sk.joints.size());
    state.SetLabel(c.object);
}
BENCHMARK(BM_PoseAndSkin)->Arg(0)->Arg(1);

// range(0): the creature; range(1): 1 with its controller, 0 with none.
void BM_LevelFrame(benchmark::State& state) {
    const Creature& c = kCreatures[state.range(0)];
    Game game(options(c.scene, 1080, 1920), "", WB_ASSET_DIR);
    game.world().services().engineLog().capture(true);
    std::string error;
    if (!game.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* machine = game.world().findObject(c.object)->getComponent<AnimationStateMachine>();
    // The level's round would end after 90 s and stop the level behind its results.
    if (SceneObject* round = game.world().findObject("Round")) {
        round->getComponent<Round>()->timeLimit = 1e9f;
    }
    if (state.range(1) == 0) {
        machine->setEnabled(false); // the parameters are still written; nothing plays
    }
    // The creature's own controller writes the parameters; the script makes it act.
    auto& in = game.world().services().scriptedInput();
    in.hold(Key::ArrowUp);
    in.setAxis("Vertical", 1);
    in.setAxis("Horizontal", 0.2f);
    using Change = ScriptedInput::Change;
    for (std::uint64_t f = 1; f < 200000; f += 50) {
        in.at(f, Change::tapPointer(static_cast<int>(f / 50 % 3)));
    }
    for (int i = 0; i < 600; ++i) {
        game.world().step(1.0f / 60.0f);
    }
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        game.world().step(1.0f / 60.0f);
    }
    state.counters["allocs/frame"] = double(bench::allocationCount() - before) /
                                     double(std::max<std::int64_t>(1, state.iterations()));
    state.SetLabel(std::string(c.object) + (state.range(1) ? " animated" : " no controller"));
}
BENCHMARK(BM_LevelFrame)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});

// The level's frame with its hunt (range(1) 1: the hares fleeing and steering, every attack's
// hit tested against the targets) and the same frame as it was before the hunt (0: the prey
// and targets inactive). The creature starts among them and acts every 50 frames.
void BM_HuntFrame(benchmark::State& state) {
    const Creature& c = kCreatures[state.range(0)];
    Game game(options(c.scene, 1080, 1920), "", WB_ASSET_DIR);
    game.world().services().engineLog().capture(true);
    std::string error;
    if (!game.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The round would end after 90 s, or once every target is done, and stop the level.
    if (SceneObject* round = game.world().findObject("Round")) {
        round->getComponent<Round>()->timeLimit = 1e9f;
    }
    int hunted = 0;
    game.world().services().scenes().forEachObject([&](SceneObject& o) {
        const std::string& name = o.name();
        if (o.transform().parent() == nullptr &&
            (name.starts_with("Hare") || name.starts_with("Crate") || name.starts_with("Totem"))) {
            o.setActive(state.range(1) != 0);
            ++hunted;
        }
        return true;
    });
    SceneObject* creature = game.world().findObject(c.object);
    creature->transform().setPosition(state.range(0) == 0 ? Vector3{20, 0, 60} : Vector3{0, 0, 36});
    auto& in = game.world().services().scriptedInput();
    using Change = ScriptedInput::Change;
    in.at(1, Change::hold(Key::Digit2));
    in.at(3, Change::release(Key::Digit2));
    in.hold(Key::ArrowUp);
    in.setAxis("Vertical", 1);
    in.setAxis("Horizontal", 0.4f);
    for (std::uint64_t f = 1; f < 200000; f += 50) {
        in.at(f, Change::tapPointer(static_cast<int>(f / 50 % 3)));
    }
    for (int i = 0; i < 120; ++i) {
        game.world().step(1.0f / 60.0f);
    }
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        game.world().step(1.0f / 60.0f);
    }
    state.counters["allocs/frame"] = double(bench::allocationCount() - before) /
                                     double(std::max<std::int64_t>(1, state.iterations()));
    state.SetLabel(std::string(c.object) + (state.range(1) ? " hunting, " : " without the hunt, ") +
                   std::to_string(hunted) + " hunt objects");
}
BENCHMARK(BM_HuntFrame)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});

// range(0): the creature; range(1): 1 skinned and playing, 0 in its rest pose.
void BM_DrawnPoseScene(benchmark::State& state) {
    const Creature& c = kCreatures[state.range(0)];
    Game game(options(state.range(0) == 0 ? "WolfPoses" : "ApePoses", 540, 960), "", WB_ASSET_DIR);
    game.world().services().engineLog().capture(true);
    std::string error;
    if (!game.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<Renderer> renderer = Renderer::create(GlContextOptions{}, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* machine = game.world().findObject(c.object)->getComponent<AnimationStateMachine>();
    if (state.range(1) == 0) {
        machine->setEnabled(false);
        machine->showPlayhead({}); // nothing to pose from
    }
    game.world().services().scriptedInput().hold(Key::ArrowUp);
    for (int i = 0; i < 30; ++i) {
        game.world().step(1.0f / 60.0f);
    }
    renderer->drawFrame(game.world(), nullptr);
    renderer->finish();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        game.world().step(1.0f / 60.0f);
        renderer->drawFrame(game.world(), nullptr);
        renderer->finish();
    }
    state.counters["allocs/frame"] = double(bench::allocationCount() - before) /
                                     double(std::max<std::int64_t>(1, state.iterations()));
    state.SetLabel(std::string(c.object) + (state.range(1) ? " skinned" : " rest pose"));
}
BENCHMARK(BM_DrawnPoseScene)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace wb
