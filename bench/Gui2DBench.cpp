// The 2D passes on the consent screen of a start in Germany (retained panel, vignette, flag,
// label): building the quads on the CPU, and drawing both passes on the software renderer,
// at 1080x1920 @ 420 dpi and at 540x960 @ 210 dpi.
#include "app/Game.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/GuiPainter.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"
#include "engine/text/FontLibrary.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace wb {
namespace {

namespace fs = std::filesystem;

// The consent screen at a size, settled: the lookup answered, the panel showing.
struct ConsentScreen {
    fs::path dir;
    std::unique_ptr<Game> game;

    // The directory is named by process id alone, so every screen in this process uses the same
    // path. Destroy one before making the next, or the second wipes the data of the first.
    ConsentScreen(int width, int height, float dpi) {
        dir = fs::temp_directory_path() / ("wildbeast-bench2d-" + std::to_string(::getpid()));
        // A killed run can leave its directory behind, and stored answers from it could change
        // what this start shows.
        fs::remove_all(dir);
        GameOptions options;
        options.dataDir = dir.string();
        options.realtime = false;
        options.debugGeography = "DE";
        options.screenWidth = width;
        options.screenHeight = height;
        options.dpi = dpi;
        game = std::make_unique<Game>(options, "[]");
        std::string error;
        if (!game->start(error)) {
            throw std::runtime_error(error);
        }
        // The lookup answers in real time while the steps do not wait for the clock, hence the
        // sleep. The wait is bounded: 2000 steps, at least two seconds.
        for (int i = 0; i < 2000; ++i) {
            SceneObject* panel = game->world().findObject("GDPRPanel");
            if (panel != nullptr && panel->activeInHierarchy()) {
                break;
            }
            game->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Thirty more steps let the panel settle, since the benchmarks then paint the same
        // unstepped screen over and over.
        for (int i = 0; i < 30; ++i) {
            game->step();
        }
    }
    ~ConsentScreen() {
        // Members are destroyed only after this body, so without the reset the game would still be
        // alive while its data directory is removed.
        game.reset();
        fs::remove_all(dir);
    }
};

// Made on first use and then shared, so BM_Paint2D runs without a renderer. If creation throws,
// the static stays unset and the next call tries again.
Renderer& renderer() {
    static std::unique_ptr<Renderer> r = [] {
        std::string error;
        auto made = Renderer::create(GlContextOptions{}, error);
        if (!made) {
            throw std::runtime_error(error);
        }
        return made;
    }();
    return *r;
}

// The arguments are width, height and dpi. Halving all three keeps the screen's physical size and
// leaves a quarter of the pixels: 518,400 against 2,073,600.
void sizes(benchmark::internal::Benchmark* b) {
    b->Args({1080, 1920, 420})->Args({540, 960, 210})->Unit(benchmark::kMicrosecond);
}

void BM_Paint2D(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    ConsentScreen screen(w, h, float(state.range(2)));
    FontLibrary fonts{WB_ASSET_DIR};
    UiPainter ui;
    GuiPainter gui;
    Canvas2D canvas;
    for (auto _ : state) {
        canvas.clear();
        ui.paint(screen.game->world(), {float(w), float(h)}, canvas, fonts);
        gui.paint(screen.game->gui().repaintDraws(), canvas, fonts);
        benchmark::DoNotOptimize(canvas.vertices().data());
    }
    state.counters["quads"] = double(canvas.vertices().size()) / 6;
    state.counters["runs"] = double(canvas.runs().size());
}
BENCHMARK(BM_Paint2D)->Apply(sizes);

void BM_Draw2D(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    ConsentScreen screen(w, h, float(state.range(2)));
    Renderer& r = renderer();
    RenderTarget target(4);
    target.resize(w, h);
    RenderFrame frame{screen.game->world(), &screen.game->gui(), r.context(), r.textures(), w, h};
    for (auto _ : state) {
        target.bindForDrawing();
        r.uiPass().draw(frame);
        r.guiPass().draw(frame);
        // GL calls may only queue work. Waiting for it to end puts the drawing itself inside the
        // timed iteration.
        glFinish();
    }
}
BENCHMARK(BM_Draw2D)->Apply(sizes);

// The whole picture for comparison: the globe and the sky under the same 2D passes.
void BM_WholeFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    ConsentScreen screen(w, h, float(state.range(2)));
    Renderer& r = renderer();
    for (auto _ : state) {
        r.drawFrame(screen.game->world(), &screen.game->gui());
        glFinish();
    }
}
BENCHMARK(BM_WholeFrame)->Apply(sizes);

} // namespace
} // namespace wb
