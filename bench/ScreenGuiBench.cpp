// Cost of the screen scaling controller's anchored operations (ns per call), and of one frame
// of GUI events with the loading indicator on.
#include "engine/World.h"
#include "engine/gui/RecordingGui.h"
#include "engine/resources/DirectoryResources.h"
#include "screen_gui/LoadingIndicator.h"
#include "screen_gui/ScreenCtrl.h"

#include <benchmark/benchmark.h>

namespace wb {
namespace {

// Measures ScreenCtrl's rectangle and input conversions one call at a time, then a whole world
// step with the indicator shown. Every benchmark builds its own fixture, which registers screen,
// GUI and assets with the world's services before loading the scene, then steps once so that
// first-frame work stays outside the timed loop. The conversions share one timing loop and differ
// only in the callable they pass to it.
struct Screen1080 {
    Screen1080() {
        world.services().screenState().set(1080, 1920, 420.0f);
        world.services().setGui(&gui);
        world.services().setResources(&assets);
        world.loadSceneNow("Start", [&](World& w) {
            ctrl = &w.createObject("ScreenCtrl").addComponent<ScreenCtrl>();
            indicator = &w.createObject("Spinner").addComponent<LoadingIndicator>();
            indicator->loadingIndicatorTex = assets.load<Texture2D>("100percent/loading_indicator");
        });
        world.step(1.0f / 60.0f);
    }
    // Must stay declared before gui and assets: members are initialised in declaration order, and
    // both of those call world.services() in their initialisers.
    World world;
    RecordingGui gui{world.services().screenState()};
    DirectoryResources assets{WB_ASSET_DIR, world.services().engineLog()};
    ScreenCtrl* ctrl = nullptr;
    LoadingIndicator* indicator = nullptr;
};

// Taking the callable as a template parameter lets the compiler inline it, so no indirect call is
// added to a figure of a few nanoseconds.
template <class Op> void anchored(benchmark::State& state, Op op) {
    Screen1080 s;
    Rect r(10, 20, 100, 30);
    for (auto _ : state) {
        // Makes the compiler assume r may have changed, so it cannot compute the result once and
        // reuse it for each pass.
        benchmark::DoNotOptimize(r);
        Rect out = op(*s.ctrl, r);
        benchmark::DoNotOptimize(out);
    }
}

void BM_ScaledRectTopLeft(benchmark::State& st) {
    anchored(st, [](const ScreenCtrl& c, const Rect& r) { return c.ScaledRectTopLeft(r); });
}
void BM_ScaledRectTopRight(benchmark::State& st) {
    anchored(st, [](const ScreenCtrl& c, const Rect& r) { return c.ScaledRectTopRight(r); });
}
void BM_ScaledRectBottomRight(benchmark::State& st) {
    anchored(st, [](const ScreenCtrl& c, const Rect& r) { return c.ScaledRectBottomRight(r); });
}
void BM_ScaledRectCenter(benchmark::State& st) {
    anchored(st, [](const ScreenCtrl& c, const Rect& r) { return c.ScaledRectCenter(r); });
}
void BM_ScaledRectTopLeftFourFloats(benchmark::State& st) {
    anchored(st, [](const ScreenCtrl& c, const Rect& r) {
        return c.ScaledRectTopLeft(r.x, r.y, r.width, r.height);
    });
}
void BM_FullScreenRect(benchmark::State& st) {
    // The rectangle is ignored; the parameter is there only to fit the call in anchored.
    anchored(st, [](const ScreenCtrl& c, const Rect&) { return c.FullScreenRect(); });
}
void BM_AlignInput(benchmark::State& st) {
    anchored(st, [](const ScreenCtrl& c, const Rect& r) {
        Vector2 v = c.AlignInput({r.x, r.y});
        // Packs the point into a rectangle of zero size, since anchored stores the result as a
        // Rect.
        return Rect(v.x, v.y, 0, 0);
    });
}

// A whole frame (per-frame steps and both GUI events) with the indicator spinning.
void BM_FrameWithIndicatorOn(benchmark::State& state) {
    Screen1080 s;
    // Called once before timing, so the loop measures frames with the indicator already requested,
    // not the call itself.
    s.indicator->Show({38, 31});
    for (auto _ : state) {
        s.world.step(1.0f / 60.0f);
    }
}

BENCHMARK(BM_ScaledRectTopLeft);
BENCHMARK(BM_ScaledRectTopRight);
BENCHMARK(BM_ScaledRectBottomRight);
BENCHMARK(BM_ScaledRectCenter);
BENCHMARK(BM_ScaledRectTopLeftFourFloats);
BENCHMARK(BM_FullScreenRect);
BENCHMARK(BM_AlignInput);
BENCHMARK(BM_FrameWithIndicatorOn);

} // namespace
} // namespace wb
