// Cost of a frame of creature control: one wolf and one ape with the four effects, and a
// thousand wolves (the goal is at most 2 us per creature frame, linear in the count).
#include "creature/Ape_beast_ctrl.h"
#include "creature/LookAtCam.h"
#include "creature/Wolf_ctrl.h"
#include "creature/animSpeed.h"
#include "creature/flashLight.h"
#include "creature/footsteps.h"
#include "engine/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/Camera.h"
#include "platform/components/ClipPlayer.h"
#include "platform/components/LightSource.h"
#include "platform/components/SoundSource.h"

#include <benchmark/benchmark.h>

namespace wb {
namespace {

template <class Controller> SceneObject& addCreature(World& w, std::string_view name, float x) {
    SceneObject& o = w.createObject(name);
    o.transform().setLocalPosition({x, 0, 0});
    o.addComponent<AnimationStateMachine>();
    o.addComponent<CapsuleMover>();
    o.addComponent<Controller>();
    return o;
}

// The one scripted input drives every controller in the world, and it stays held, so each timed
// frame runs the same branches of the controllers.
void holdForward(World& w) {
    auto& in = w.services().scriptedInput();
    in.hold(Key::ArrowUp);
    in.hold(Key::Digit2);
    in.setAxis("Vertical", 1);
    in.setAxis("Horizontal", 0.3f);
}

void BM_WolfApeAndEffects(benchmark::State& state) {
    World world;
    world.loadSceneNow("Level", [](World& w) {
        w.createObject("Ground").addComponent<GroundPlane>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& box = w.createObject("Box");
            // The boxes stand at x 20, 25, 30 and 35 and z 200, well away from the creatures'
            // starts at x 0 and 10.
            box.transform().setLocalPosition({20.0f + i * 5, 0.5f, 200});
            box.addComponent<BoxCollider>();
        }
        SceneObject& cam = w.createObject("Camera");
        cam.addComponent<Camera>();
        cam.transform().setLocalPosition({0, 5, -10});
        for (SceneObject* o :
             {&addCreature<Wolf_ctrl>(w, "Wolf", 0), &addCreature<Ape_beast_ctrl>(w, "Ape", 10)}) {
            o->addComponent<ClipPlayer>().clips = {{"walk", 1, 1}};
            o->addComponent<animSpeed>().clipName = "walk";
            o->addComponent<LightSource>();
            o->addComponent<flashLight>();
            auto& sound = o->addComponent<SoundSource>();
            auto clip = std::make_shared<SoundClip>();
            // The multiplication comes first on purpose: 3 / 10 alone is 0 in integers and would
            // leave the clip empty. Zero samples spare the benchmark an asset.
            clip->samples.assign(SoundClip::kSampleRate * 3 / 10, 0.0f);
            sound.setClip(std::move(clip));
            o->addComponent<footsteps>().a = sound.ref<SoundSource>();
            w.createObject("Billboard", o).addComponent<LookAtCam>();
        }
    });
    holdForward(world);
    // One untimed frame takes the first-frame work, such as adding the animation parameters, out
    // of the measurement.
    world.step(1.0f / 60);
    for (auto _ : state) {
        world.step(1.0f / 60);
    }
    // Two creatures are stepped per iteration, so the rate is in creature frames: 500,000 items a
    // second is the goal of 2 us each.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_WolfApeAndEffects);

void BM_Wolves(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    world.loadSceneNow("Level", [&](World& w) {
        w.createObject("Ground").addComponent<GroundPlane>();
        for (int i = 0; i < count; ++i) {
            addCreature<Wolf_ctrl>(w, "Wolf", static_cast<float>(i) * 2);
        }
    });
    holdForward(world);
    world.step(1.0f / 60);
    for (auto _ : state) {
        world.step(1.0f / 60);
    }
    // Counting wolves and not frames makes the three sizes comparable: if the cost is linear, the
    // item rate stays about level from 10 to 1000.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Wolves)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
} // namespace wb
