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

// A drawn frame of a level — its step with the GUI recorded, then the picture of the scene, the
// retained UI and the GUI's draws — allocates nothing once every model and glyph has been seen.
TEST(Renderer, DrawnFramesOfALevelAllocateNothing) {
    for (const char* scene : {"Wolf", "Start", "Menu"}) {
        GameOptions o;
        o.scene = scene;
        o.realtime = false;
        o.screenWidth = 180;
        o.screenHeight = 320;
        o.dataDir = (std::filesystem::temp_directory_path() /
                     ("wildbeast-drawn-frames-" + std::to_string(::getpid())))
                        .string();
        o.settings.ipLookupUrl = "http://127.0.0.1:9/";
        Game game(o, "");
        game.world().services().engineLog().capture(true);
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        std::unique_ptr<Renderer> renderer = Renderer::create(GlContextOptions{}, error);
        ASSERT_TRUE(renderer) << error;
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
        EXPECT_EQ(allocations.count(), 0u) << scene;
        std::filesystem::remove_all(o.dataDir);
    }
}

} // namespace
} // namespace wb
