// The renderer's frame on an offscreen context: picture size follows the screen, and what is
// read back is what was drawn.
#include "engine/render/Renderer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <tuple>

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
