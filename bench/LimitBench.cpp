// The engine's frame next to the hand-written limit: N wolves stepped through World, and the
// same per-frame work written by hand over a plain array of structs (input read once, the two
// animation parameters written, the turn, the move against the same ground plane, gravity).
// Before either is timed, both run 600 frames from the same start and must end within 15 um of
// each other. Also here: what a wolf costs to create and how much memory it holds, and the
// frames of the shipped Wolf and Ape levels, with and without the GUI's draws.
// BM_EngineWolvesAnimated is the same crowd with each machine playing the shipped Wolf
// controller: the frame as a level pays for it. It is set against the same limit, which does not
// animate (animation moves nothing, so the positions still match).
#include "app/GameComponents.h"
#include "creature/Wolf_ctrl.h"
#include "engine/EngineServices.h"
#include "engine/World.h"
#include "engine/gui/RecordingGui.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/memory/SmallBlockPool.h"
#include "round/Round.h"
#include "support/BenchAllocations.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace wb {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kSpacing = 2.0f;

// Held for the whole run: the battle stance, the up arrow, full forward and a gentle turn.
void holdForward(ScriptedInput& in) {
    in.hold(Key::ArrowUp);
    in.hold(Key::Digit2);
    in.setAxis("Vertical", 1);
    in.setAxis("Horizontal", 0.3f);
}

SceneObject& addWolf(World& w, float x) {
    SceneObject& o = w.createObject("Wolf");
    o.transform().setLocalPosition({x, 0, 0});
    o.addComponent<AnimationStateMachine>();
    o.addComponent<CapsuleMover>();
    o.addComponent<Wolf_ctrl>();
    return o;
}

// N wolves on a ground plane, as a level would hold them; animated: each machine plays the
// shipped controller, read from the assets.
struct EngineWolves {
    World world;
    DirectoryResources resources{WB_ASSET_DIR, world.services().engineLog()};
    std::vector<SceneObject*> wolves;
    explicit EngineWolves(int n, bool animated = false) {
        world.services().setResources(&resources);
        world.loadSceneNow("Level", [&](World& w) {
            w.createObject("Ground").addComponent<GroundPlane>();
            for (int i = 0; i < n; ++i) {
                SceneObject& wolf = addWolf(w, static_cast<float>(i) * kSpacing);
                if (animated) {
                    wolf.getComponent<AnimationStateMachine>()->controller = "animation/Wolf";
                }
                wolves.push_back(&wolf);
            }
        });
        holdForward(world.services().scriptedInput());
    }
    void step() { world.step(kFrameTime); }
    Vector3 position(int i) const {
        return wolves[static_cast<std::size_t>(i)]->transform().position();
    }
};

// The hand-written limit: one plain struct per wolf, the same arithmetic in the same order.
struct LimitWolf {
    Vector3 position;
    Quaternion rotation;
    Vector3 moveDirection;
    Vector3 velocity;
    float runSpeed = 3.0f;
    int moving = 0;
    int battle = 0;
    bool battleState = false;
    bool grounded = false;
};

struct LimitWolves {
    static constexpr float speed = 6.0f, turnSpeed = 60.0f, gravity = 20.0f;
    static constexpr float skinWidth = 0.01f, groundHeight = 0.0f;
    FrameClock clock;
    ScriptedInput input;
    std::vector<LimitWolf> wolves;

    explicit LimitWolves(int n) : wolves(static_cast<std::size_t>(n)) {
        for (int i = 0; i < n; ++i) {
            wolves[static_cast<std::size_t>(i)].position = {static_cast<float>(i) * kSpacing, 0, 0};
        }
        holdForward(input);
    }

    void step() {
        clock.advance(kFrameTime);
        input.beginFrame(clock.frameCount());
        const float dt = clock.frameTime();
        // Input read once per frame for every wolf.
        const bool digit2 = input.keyHeld(Key::Digit2), digit1 = input.keyHeld(Key::Digit1);
        const bool up = input.keyHeld(Key::ArrowUp);
        const float vertical = input.axis("Vertical");
        const Quaternion turn =
            Quaternion::angleAxis(input.axis("Horizontal") * turnSpeed * dt, {0, 1, 0});
        for (LimitWolf& w : wolves) {
            if (digit2) {
                w.battle = 1;
                w.battleState = true;
            }
            if (digit1) {
                w.battle = 0;
                w.battleState = false;
            }
            if (!up) {
                w.moving = 0;
            } else if (w.battleState) {
                w.moving = 2;
                w.runSpeed = 3.5f;
            } else {
                w.moving = 1;
                w.runSpeed = 1.0f;
            }
            if (w.grounded) {
                w.moveDirection = w.rotation * Vector3::forward() * vertical * speed * w.runSpeed;
            }
            w.rotation = w.rotation * turn;
            // The mover against the ground plane alone.
            const Vector3 d = w.moveDirection * dt;
            const Vector3 start = w.position;
            Vector3 p{start.x + d.x, start.y, start.z + d.z};
            float support = groundHeight <= start.y + skinWidth
                                ? groundHeight
                                : -std::numeric_limits<float>::infinity();
            p.y += d.y;
            w.grounded = false;
            if (p.y <= support + skinWidth && d.y <= 0.0f) {
                p.y = std::max(p.y, support);
                w.grounded = true;
            }
            w.position = p;
            w.velocity = (p - start) / dt;
            w.moveDirection.y -= gravity * dt;
        }
    }
    Vector3 position(int i) const { return wolves[static_cast<std::size_t>(i)].position; }
};

// Both from the same start for 600 frames: the largest distance between matching wolves.
float largestDifference(int n, bool animated) {
    EngineWolves engine(n, animated);
    LimitWolves limit(n);
    for (int f = 0; f < 600; ++f) {
        engine.step();
        limit.step();
    }
    float worst = 0;
    for (int i = 0; i < n; ++i) {
        worst = std::max(worst, (engine.position(i) - limit.position(i)).magnitude());
    }
    return worst;
}

bool checkedEqual(benchmark::State& state, bool animated = false) {
    const int n = static_cast<int>(std::min<std::int64_t>(state.range(0), 1000));
    const float worst = largestDifference(n, animated);
    state.counters["diff_um"] = worst * 1e6f;
    if (worst > 15e-6f) {
        state.SkipWithError("the limit does not match the engine");
        return false;
    }
    return true;
}

void stepEngineWolves(benchmark::State& state, bool animated) {
    if (!checkedEqual(state, animated)) {
        return;
    }
    const int n = static_cast<int>(state.range(0));
    EngineWolves wolves(n, animated);
    wolves.step();
    wolves.step();
    const std::size_t allocations = bench::allocationCount();
    for (auto _ : state) {
        wolves.step();
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::allocationCount() - allocations) /
                                     static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_EngineWolves(benchmark::State& state) {
    stepEngineWolves(state, false);
}

void BM_EngineWolvesAnimated(benchmark::State& state) {
    stepEngineWolves(state, true);
}

void BM_LimitWolves(benchmark::State& state) {
    if (!checkedEqual(state)) {
        return;
    }
    const int n = static_cast<int>(state.range(0));
    LimitWolves wolves(n);
    wolves.step();
    wolves.step();
    for (auto _ : state) {
        wolves.step();
        benchmark::DoNotOptimize(wolves.wolves.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_EngineWolves)->Arg(1)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EngineWolvesAnimated)->Arg(1)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LimitWolves)->Arg(1)->Arg(100)->Arg(10000)->Arg(100000);

// Creating wolves in a level: time, and after their first frame, allocations and memory per
// wolf (bytes asked for, and what
// the wolves hold: the heap's own count, which includes its bookkeeping, of what lies outside
// the small-block pool, plus the pool's blocks they took — the pool's chunks, which a later
// world reuses, are counted by block and not by chunk).
void BM_CreateWolves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double allocations = 0, bytes = 0, heapBytes = 0, reservedBytes = 0;
    const auto heapInUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        world->loadSceneNow("Level",
                            [](World& w) { w.createObject("Ground").addComponent<GroundPlane>(); });
        const std::size_t a0 = bench::allocationCount(), b0 = bench::allocatedBytes();
        const std::size_t h0 = heapInUse();
        const std::size_t p0 = SmallBlockPool::bytesInUse();
        const std::size_t r0 = SmallBlockPool::bytesReserved();
        state.ResumeTiming();
        world->beginBuild();
        for (int i = 0; i < n; ++i) {
            addWolf(*world, static_cast<float>(i) * kSpacing);
        }
        world->endBuild();
        state.PauseTiming();
        // What a wolf holds while it plays: its first frame adds the animation parameters.
        holdForward(world->services().scriptedInput());
        world->step(kFrameTime);
        allocations += static_cast<double>(bench::allocationCount() - a0);
        bytes += static_cast<double>(bench::allocatedBytes() - b0);
        const std::size_t reserved = SmallBlockPool::bytesReserved() - r0;
        heapBytes += static_cast<double>(heapInUse() - h0 - reserved) +
                     static_cast<double>(SmallBlockPool::bytesInUse() - p0);
        reservedBytes += static_cast<double>(reserved);
        world.reset();
        state.ResumeTiming();
    }
    const double made = static_cast<double>(state.iterations()) * n;
    state.counters["allocs/wolf"] = allocations / made;
    state.counters["bytes/wolf"] = bytes / made;
    state.counters["heap/wolf"] = heapBytes / made;
    state.counters["pool_chunks/wolf"] = reservedBytes / made;
    state.counters["limit_bytes/wolf"] = sizeof(LimitWolf);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateWolves)->Arg(10000)->Unit(benchmark::kMillisecond);

// A frame of N wolves in which one wolf is made and the oldest destroyed, as a level that
// spawns during play: next to BM_EngineWolves at the same N, what coming and going costs the
// frame (the frame's passes find new components, the frame's end frees the destroyed one).
void BM_SpawnWolves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EngineWolves wolves(n);
    wolves.step();
    std::size_t oldest = 0;
    float x = static_cast<float>(n) * kSpacing;
    for (auto _ : state) {
        wolves.wolves[oldest]->destroy();
        wolves.wolves[oldest] = &addWolf(wolves.world, x);
        oldest = (oldest + 1) % wolves.wolves.size();
        x += kSpacing;
        wolves.step();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SpawnWolves)->Arg(100)->Arg(10000);

// A shipped level (ground, boxes, camera, the creature with its effects and name tag, the level
// logic) stepped headless, walking and turning: without a GUI, or as the game runs it headless,
// with the assets read and the GUI's events run, its draws (the on-screen controls) recorded
// for a reader or, as when nobody reads them, not.
enum class LevelGui { None, Recorded, Unread };

void stepLevel(benchmark::State& state, const char* scene, LevelGui mode) {
    World world;
    ComponentRegistry registry;
    registerGameComponents(registry);
    DirectoryResources resources(WB_ASSET_DIR, world.services().engineLog());
    RecordingGui gui(world.services().screenState());
    if (mode != LevelGui::None) {
        world.services().setResources(&resources);
        world.services().setGui(&gui);
        gui.setRecording(mode == LevelGui::Recorded);
    }
    SceneLoader loader(std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources);
    world.setSceneSource(loader.source());
    std::string error;
    if (!world.loadSceneNow(scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The round's clock would end the round after 90 s of play and stand the level still behind
    // its results: a run of millions of frames would time a paused world.
    if (SceneObject* round = world.findObject("Round")) {
        round->getComponent<Round>()->timeLimit = 1e9f;
    }
    holdForward(world.services().scriptedInput());
    world.step(kFrameTime);
    for (auto _ : state) {
        world.step(kFrameTime);
    }
    if (world.services().playState().paused()) {
        state.SkipWithError("the level stood still during the run");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_WolfLevelFrame(benchmark::State& state) {
    stepLevel(state, "Wolf", LevelGui::None);
}
BENCHMARK(BM_WolfLevelFrame);

void BM_ApeLevelFrame(benchmark::State& state) {
    stepLevel(state, "Ape", LevelGui::None);
}
BENCHMARK(BM_ApeLevelFrame);

void BM_WolfLevelFrameWithGui(benchmark::State& state) {
    stepLevel(state, "Wolf", LevelGui::Recorded);
}
BENCHMARK(BM_WolfLevelFrameWithGui);

void BM_ApeLevelFrameWithGui(benchmark::State& state) {
    stepLevel(state, "Ape", LevelGui::Recorded);
}
BENCHMARK(BM_ApeLevelFrameWithGui);

void BM_WolfLevelFrameWithUnreadGui(benchmark::State& state) {
    stepLevel(state, "Wolf", LevelGui::Unread);
}
BENCHMARK(BM_WolfLevelFrameWithUnreadGui);

void BM_ApeLevelFrameWithUnreadGui(benchmark::State& state) {
    stepLevel(state, "Ape", LevelGui::Unread);
}
BENCHMARK(BM_ApeLevelFrameWithUnreadGui);

} // namespace
} // namespace wb
