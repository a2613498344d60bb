// Cost of the menu components: one radial layout pass over a wheel of children, and one frame
// of key navigation (with and without a key going down).
#include "engine/World.h"
#include "engine/input/ScriptedInput.h"
#include "menu/InputNavigator.h"
#include "menu/RadialLayout.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"

#include <benchmark/benchmark.h>

namespace wb {
namespace {

void BM_RadialRebuild(benchmark::State& state) {
    World world;
    RadialLayout* layout = nullptr;
    const int n = static_cast<int>(state.range(0));
    world.loadSceneNow("Menu", [&](World& w) {
        SceneObject& wheel = w.createObject("Wheel");
        wheel.addComponent<UiRect>();
        layout = &wheel.addComponent<RadialLayout>();
        layout->fDistance = 120;
        layout->MaxAngle = 270;
        for (int i = 0; i < n; ++i) {
            w.createObject("Item", &wheel).addComponent<UiRect>();
        }
    });
    for (auto _ : state) {
        layout->markForRebuild(); // four slots, two placement passes
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RadialRebuild)->Arg(8)->Arg(64);

void BM_NavigatorFrame(benchmark::State& state) {
    World world;
    const bool pressing = state.range(0) != 0;
    world.loadSceneNow("Menu", [&](World& w) {
        auto& events = w.createObject("EventSystem").addComponent<UiEventSystem>();
        std::vector<UiButton*> buttons;
        buttons.reserve(8);
        for (int i = 0; i < 8; ++i) {
            buttons.push_back(&w.createObject("Button").addComponent<UiButton>());
        }
        for (int i = 0; i + 1 < 8; ++i) {
            buttons[i]->selectOnDown = buttons[i + 1]->ref<UiSelectable>();
        }
        events.firstSelected = buttons[0]->object().ref();
        w.createObject("Navigator").addComponent<InputNavigator>();
    });
    world.step(1.0f / 60.0f);
    for (auto _ : state) {
        if (pressing) {
            world.services().scriptedInput().tap(Key::Tab);
        }
        world.step(1.0f / 60.0f);
    }
}
// A whole (small) frame: the world's own cost is in the figure too.
BENCHMARK(BM_NavigatorFrame)->Arg(0)->Arg(1);

} // namespace
} // namespace wb
