// Scene size and shape: loading a file of N flat objects (checked, then built) should grow
// linearly with N, and so should a frame of a hierarchy D objects deep with one component on
// each object (whether a component runs asks whether its object is active in the hierarchy).
#include "engine/World.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace wb {
namespace {

class Ticker : public Component {
public:
    long ticks = 0;
    void onFrame() override { ++ticks; }
};

std::string flatScene(int objects) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        text += (i ? ", " : "") + std::string(R"({"name": "o)") + std::to_string(i) +
                R"(", "position": [1, 2, 3], "components": [{"type": "Ticker"}]})";
    }
    return text + "]}";
}

void BM_LoadFlatScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string text = flatScene(objects);
    ComponentRegistry registry;
    registry.add<Ticker>("Ticker");
    EmptyResources resources;
    SceneLoader loader("/nonexistent", registry, resources);
    for (auto _ : state) {
        World world;
        std::string error;
        World::ScenePlan plan = loader.prepareText(text, "Flat.json", error);
        if (!plan) {
            state.SkipWithError(error.c_str());
            return;
        }
        world.loadSceneNow("Flat", plan);
        benchmark::DoNotOptimize(world.findObject("o0"));
    }
    state.SetComplexityN(objects);
}
BENCHMARK(BM_LoadFlatScene)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_FrameOfDeepHierarchy(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    World world;
    world.loadSceneNow("Deep", [depth](World& w) {
        SceneObject* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            SceneObject& o = w.createObject("n", parent);
            o.addComponent<Ticker>();
            parent = &o;
        }
    });
    world.step(1.0f / 60.0f); // start steps out of the way
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
    }
    state.SetComplexityN(depth);
    state.counters["per_object_ns"] = benchmark::Counter(
        static_cast<double>(depth),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfDeepHierarchy)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace
} // namespace wb
