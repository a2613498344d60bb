// The renderer's frame on an offscreen context: picture size follows the screen, and what is
// read back is what was drawn.
#include "engine/render/Renderer.h"
#include "app/Game.h"
#include "engine/World.h"
#include "round/Round.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <unistd.h>

namespace {

using namespace wb;

TEST(Renderer, PictureFollowsTheScreenSizeAndReadsBackOpaque) {
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::create(GlContextOptions{}, error);
    ASSERT_TRUE(renderer) << error;
    World world;
    RgbaImage picture;
    for (auto [w, h, samples] :
         {std::tuple{270, 480, 4}, std::tuple{480, 270, 4}, std::tuple{480, 270, 1}}) {
        renderer->setSamples(samples);
        world.services().screenState().resize(w, h);
        renderer->drawFrame(world, nullptr);
        renderer->capture(picture);
        ASSERT_EQ(picture.width, w);
        ASSERT_EQ(picture.height, h);
        ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(w) * h * 4);
        EXPECT_EQ(picture.at(0, 0)[3], 255);
        EXPECT_EQ(picture.at(w - 1, h - 1)[3], 255);
    }
}

} // namespace

namespace wb {
namespace {

// A game of `scene` at a fixed frame time on a `width` x `height` screen, its data in a folder of
// its own (`tag`), asking a lookup address where nothing answers.
GameOptions offscreenGame(const char* scene, int width, int height, const char* tag) {
    GameOptions o;
    o.scene = scene;
    o.realtime = false;
    o.screenWidth = width;
    o.screenHeight = height;
    o.dataDir = (std::filesystem::temp_directory_path() /
                 ("wildbeast-" + std::string(tag) + "-" + std::to_string(::getpid())))
                    .string();
    o.settings.ipLookupUrl = "http://127.0.0.1:9/";
    return o;
}

// A drawn frame of a level — its step with the GUI recorded, then the picture of the scene, the
// retained UI and the GUI's draws — allocates nothing once every model and glyph has been seen.
// Also with the scene drawn at a render scale below 1 (its own picture, then the upscale).
TEST(Renderer, DrawnFramesOfALevelAllocateNothing) {
    for (auto [scene, scale] : {std::pair{"Wolf", 1.0f}, std::pair{"Start", 1.0f},
                                std::pair{"Menu", 1.0f}, std::pair{"Wolf", 0.75f}}) {
        const GameOptions o = offscreenGame(scene, 180, 320, "drawn-frames");
        Game game(o, "");
        game.world().services().engineLog().capture(true);
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        std::unique_ptr<Renderer> renderer = Renderer::create(GlContextOptions{}, error);
        ASSERT_TRUE(renderer) << error;
        renderer->setRenderScale(scale);
        auto frame = [&] {
            game.step();
            renderer->drawFrame(game.world(), &game.gui());
        };
        for (int i = 0; i < 30; ++i) {
            frame();
        }
        // A level's round clock meets a digit in its seconds now and then; each is rasterised
        // once. Show every one of them before counting.
        if (SceneObject* o = game.world().findObject("Round")) {
            Round& round = *o->getComponent<Round>();
            const float limit = round.timeLimit;
            for (int digit = 0; digit < 10; ++digit) {
                round.timeLimit = limit + static_cast<float>(digit);
                frame();
            }
            round.timeLimit = limit;
        }
        test::AllocationCounter allocations;
        for (int i = 0; i < 30; ++i) {
            frame();
        }
        EXPECT_EQ(allocations.count(), 0u) << scene << " at scale " << scale;
        std::filesystem::remove_all(o.dataDir);
    }
}

// At a render scale below 1 only the 3D scene loses resolution: the GUI's text is drawn on the
// full-size picture, so its pixels are the same as at scale 1 while the scene's are not; and
// the full-size picture then keeps no depth buffer.
TEST(Renderer, TheSceneIsScaledWhileTheGuiStaysAtFullResolution) {
    const GameOptions o = offscreenGame("Wolf", 360, 640, "render-scale");
    Game game(o, "");
    game.world().services().engineLog().capture(true);
    std::string error;
    ASSERT_TRUE(game.start(error)) << error;
    std::unique_ptr<Renderer> renderer = Renderer::create(GlContextOptions{}, error);
    ASSERT_TRUE(renderer) << error;
    for (int i = 0; i < 5; ++i) {
        game.step();
    }
    auto picture = [&](float scale, const RecordingGui* gui) {
        renderer->setRenderScale(scale);
        renderer->drawFrame(game.world(), gui);
        RgbaImage image;
        renderer->capture(image);
        return image;
    };
    const RgbaImage full = picture(1.0f, &game.gui());
    const RgbaImage fullScene = picture(1.0f, nullptr);
    EXPECT_TRUE(renderer->target().hasDepth()) << "the scene is drawn into the full-size picture";
    const RgbaImage half = picture(0.5f, &game.gui());
    const RgbaImage halfScene = picture(0.5f, nullptr);
    // The scene is depth-tested in its own smaller picture: the full-size one only takes 2D and
    // keeps no depth buffer (8 MB at 1080x1920).
    EXPECT_FALSE(renderer->target().hasDepth());
    ASSERT_EQ(half.width, full.width);
    ASSERT_EQ(half.height, full.height);
    auto difference = [](const RgbaImage& a, const RgbaImage& b, int x, int y) {
        int most = 0;
        for (int c = 0; c < 3; ++c) {
            most = std::max(most, std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])));
        }
        return most;
    };
    // The GUI's strokes: where it changes the scale-1 picture by much. At scale 0.5 the very
    // same pixels must come out (a GUI drawn at half resolution and stretched would blur every
    // 1-pixel edge); antialiased edges over the softer scene may move a little.
    int strokes = 0, kept = 0, sceneChanged = 0;
    for (int y = 0; y < full.height; ++y) {
        for (int x = 0; x < full.width; ++x) {
            if (difference(full, fullScene, x, y) > 96) {
                ++strokes;
                kept += difference(full, half, x, y) <= 6 ? 1 : 0;
            } else if (difference(fullScene, halfScene, x, y) > 24) {
                ++sceneChanged;
            }
        }
    }
    ASSERT_GT(strokes, 200) << "the level's GUI draws hardly anything";
    EXPECT_GE(kept, strokes * 99 / 100) << kept << " of " << strokes;
    EXPECT_GT(sceneChanged, 500) << "the scene looks the same at half the resolution";
    std::filesystem::remove_all(o.dataDir);
}

} // namespace
} // namespace wb
