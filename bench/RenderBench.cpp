// Cost of drawing a frame on the software renderer (Mesa llvmpipe when no GPU): the start
// screen (the textured globe) and the wolf level at a phone's 1080x1920 and at 540x960, with
// and without reading the picture back, with the allocations each drawn frame makes; the wolf
// level with its scene at render scales below 1; the wolf level's frame split by what it shows;
// and the headless frame of the wolf level, which draws nothing.
#include "app/Game.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "support/BenchAllocations.h"
#include "support/BenchGame.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace wb {
namespace {

GameOptions options(const char* scene, int width, int height) {
    return bench::gameOptions(scene, width, height, "renderbench");
}

// A game a few frames into `scene`, so that everything it shows has started.
std::unique_ptr<Game> started(const char* scene, int width, int height,
                              const std::string& assetDir = WB_ASSET_DIR) {
    auto game = std::make_unique<Game>(options(scene, width, height), "", assetDir);
    game->world().services().engineLog().capture(true);
    std::string error;
    if (!game->start(error)) {
        return nullptr;
    }
    for (int i = 0; i < 5; ++i) {
        game->step();
    }
    return game;
}

// What the last frame's 3D scene drew: the models in view, those left out of it, the draw calls.
void countSceneDraws(benchmark::State& state, Renderer& renderer) {
    const ScenePass::FrameStats& drawn = renderer.scenePass().lastFrame();
    state.counters["models"] = drawn.models;
    state.counters["culled"] = drawn.culled;
    state.counters["draws"] = drawn.drawCalls;
}

void drawFrames(benchmark::State& state, const char* scene, bool readBack, int samples = 4,
                const std::function<void(Game&)>& setUp = {}, float renderScale = 1.0f) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::unique_ptr<Game> game = started(scene, width, height);
    if (game && setUp) {
        setUp(*game);
    }
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::create(GlContextOptions{}, error);
    if (!game || !renderer) {
        state.SkipWithError(error.empty() ? "the scene does not start" : error.c_str());
        return;
    }
    renderer->setSamples(samples);
    renderer->setRenderScale(renderScale);
    RgbaImage picture;
    renderer->drawFrame(game->world(), &game->gui()); // first sight: uploads
    if (readBack) {
        renderer->capture(picture); // the picture's buffers, once
    } else {
        renderer->finish();
    }
    const std::size_t allocations = bench::allocationCount();
    for (auto _ : state) {
        renderer->drawFrame(game->world(), &game->gui());
        if (readBack) {
            renderer->capture(picture);
        } else {
            renderer->finish();
        }
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::allocationCount() - allocations) /
                                     static_cast<double>(state.iterations());
    countSceneDraws(state, *renderer);
    state.SetLabel(renderer->context().description());
}

void BM_DrawStart(benchmark::State& state) {
    drawFrames(state, "Start", false);
}
void BM_DrawWolfLevel(benchmark::State& state) {
    drawFrames(state, "Wolf", false);
}
void BM_DrawWolfLevelWithoutMultisampling(benchmark::State& state) {
    drawFrames(state, "Wolf", false, 1);
}
// The wolf level with its scene at a render scale (the third argument, in percent per side);
// the UI and the GUI at the full size.
void BM_DrawWolfLevelAtRenderScale(benchmark::State& state) {
    drawFrames(state, "Wolf", false, 4, {}, static_cast<float>(state.range(2)) / 100.0f);
}
void BM_DrawAndReadBackWolfLevel(benchmark::State& state) {
    drawFrames(state, "Wolf", true);
}
// The Wolf frame in the hunt: the wolf a few metres behind the first hare, which flees ahead of
// it with the others in sight.
void BM_DrawWolfHunt(benchmark::State& state) {
    drawFrames(state, "Wolf", false, 4, [](Game& game) {
        SceneObject* hare = game.world().findObject("Hare1");
        game.world().findObject("Wolf")->transform().setPosition(hare->transform().position() +
                                                                 Vector3{-3, 0, -12});
        for (int i = 0; i < 30; ++i) {
            game.step();
        }
    });
}
BENCHMARK(BM_DrawWolfHunt)->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawStart)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DrawWolfLevel)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DrawWolfLevelWithoutMultisampling)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DrawWolfLevelAtRenderScale)
    ->Args({1080, 1920, 100})
    ->Args({1080, 1920, 75})
    ->Args({1080, 1920, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DrawAndReadBackWolfLevel)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The Wolf frame split by what it shows, to find where its time goes: of the level's top objects
// only those a part names stay active (the camera, the sun and the screen's scaler always do),
// and the touch controls are drawn only in their own part. Each part's cost is its time over
// part 0, which shows nothing but the sky.
struct LevelPart {
    const char* what;
    std::vector<std::string_view> prefixes; // of the top objects kept; "*": all of them
    bool touchControls = false;
};
const LevelPart kLevelParts[] = {
    {"sky", {}},
    {"ground", {"Ground"}},
    {"run path", {"RunPath"}},
    {"fences", {"Fence"}},
    {"trees", {"Trees"}},
    {"rocks", {"Rocks"}},
    {"wolf", {"Wolf"}},
    {"boxes and ramps", {"Box", "Ramp", "Platform"}},
    {"banner", {"Banner"}},
    {"touch controls", {"TouchControls"}, true},
    {"all but the touch controls", {"*"}},
};

void BM_DrawWolfLevelPart(benchmark::State& state) {
    const LevelPart& part = kLevelParts[state.range(0)];
    std::unique_ptr<Game> game = started("Wolf", 540, 960);
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::create(GlContextOptions{}, error);
    if (!game || !renderer) {
        state.SkipWithError(error.empty() ? "the scene does not start" : error.c_str());
        return;
    }
    std::vector<SceneObject*> hidden;
    game->world().forEachObject([&](SceneObject& o) {
        const std::string& name = o.name();
        const bool kept =
            o.transform().parent() != nullptr || name == "MainCamera" || name == "Sun" ||
            name == "ScreenCtrl" ||
            std::any_of(part.prefixes.begin(), part.prefixes.end(),
                        [&](std::string_view p) { return p == "*" || name.starts_with(p); });
        if (!kept) {
            hidden.push_back(&o);
        }
        return true;
    });
    for (SceneObject* o : hidden) {
        o->setActive(false);
    }
    const RecordingGui* gui = part.touchControls ? &game->gui() : nullptr;
    renderer->drawFrame(game->world(), gui);
    renderer->finish();
    for (auto _ : state) {
        renderer->drawFrame(game->world(), gui);
        renderer->finish();
    }
    countSceneDraws(state, *renderer);
    state.SetLabel(part.what);
}
BENCHMARK(BM_DrawWolfLevelPart)
    ->DenseRange(0, static_cast<int>(std::size(kLevelParts)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor of a drawn frame: a world with nothing to show, so the frame only clears its
// multisampled picture and resolves it. Drawn frames are measured against it.
void BM_ClearAndResolve(benchmark::State& state) {
    World world;
    world.services().screenState().resize(static_cast<int>(state.range(0)),
                                          static_cast<int>(state.range(1)));
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::create(GlContextOptions{}, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->drawFrame(world, nullptr);
    renderer->finish();
    for (auto _ : state) {
        renderer->drawFrame(world, nullptr);
        renderer->finish();
    }
    state.SetLabel(renderer->context().description());
}
BENCHMARK(BM_ClearAndResolve)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A frame of the shipped wolf level with no picture asked for: the renderer is never made.
void BM_HeadlessWolfLevelFrame(benchmark::State& state) {
    std::unique_ptr<Game> game = started("Wolf", 1080, 1920);
    if (!game) {
        state.SkipWithError("the scene does not start");
        return;
    }
    for (auto _ : state) {
        game->world().step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_HeadlessWolfLevelFrame);

// Drops what only the picture needs: models, the follow camera, the sun and ambient lights, and
// the objects left empty by that. The flashlight stays: it is the creature's own behaviour.
void stripPictureOnly(nlohmann::json& objects) {
    for (auto& o : objects) {
        auto& components = o["components"];
        if (components.is_array()) {
            auto pictureOnly = [](const nlohmann::json& c) {
                const std::string type = c.value("type", "");
                const std::string kind = c.contains("fields") ? c["fields"].value("kind", "") : "";
                return type == "Model" || type == "FollowCamera" ||
                       (type == "LightSource" && (kind == "directional" || kind == "ambient"));
            };
            components.erase(std::remove_if(components.begin(), components.end(), pictureOnly),
                             components.end());
        }
        if (o.contains("children")) {
            stripPictureOnly(o["children"]);
        }
    }
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const nlohmann::json& o) {
                                     return o["components"].empty() &&
                                            (!o.contains("children") || o["children"].empty());
                                 }),
                  objects.end());
}

// The same frame with the scene stripped of what only the picture needs: the difference is
// what the render components cost a run that draws nothing.
void BM_HeadlessWolfLevelFrameWithoutPictureParts(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("wildbeast-renderbench-assets-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    for (const auto& entry : fs::directory_iterator(WB_ASSET_DIR)) {
        if (entry.path().filename() != "scenes" && !fs::exists(dir / entry.path().filename())) {
            fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
        }
    }
    nlohmann::json scene;
    std::ifstream(fs::path(WB_ASSET_DIR) / "scenes" / "Wolf.json") >> scene;
    stripPictureOnly(scene["objects"]);
    std::ofstream(dir / "scenes" / "Wolf.json") << scene.dump();
    std::unique_ptr<Game> game = started("Wolf", 1080, 1920, dir.string());
    if (!game) {
        state.SkipWithError("the stripped scene does not start");
        return;
    }
    for (auto _ : state) {
        game->world().step(1.0f / 60.0f);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessWolfLevelFrameWithoutPictureParts);

} // namespace
} // namespace wb
