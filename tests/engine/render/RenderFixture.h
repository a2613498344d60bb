#pragma once
// A world with the game's components and the packaged assets, drawn by the real renderer on an
// offscreen context (Mesa's software OpenGL on a machine without a GPU).

#include "app/GameComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScenePass.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/components/Camera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace wb::test {

struct RenderFixture : ::testing::Test {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    std::unique_ptr<Renderer> renderer;
    RgbaImage picture;

    void SetUp() override {
        registerGameComponents(registry);
        tw.world.services().setResources(&resources);
        tw.world.setSceneSource(loader.source());
        std::string error;
        renderer = Renderer::create(GlContextOptions{}, error);
        ASSERT_TRUE(renderer) << error;
    }

    void loadScene(const char* name) {
        std::string error;
        ASSERT_TRUE(tw.world.loadSceneNow(name, error)) << error;
    }

    // Draws the world as it is now and reads the picture back into `picture`.
    const RgbaImage& draw() {
        renderer->drawFrame(tw.world, nullptr);
        renderer->capture(picture);
        return picture;
    }

    // Where a world point lands in the picture (column, row from the top), through the main
    // camera; none when it is behind the camera.
    std::optional<std::pair<int, int>> project(Vector3 p) {
        Camera* cam = tw.world.services().cameras().main();
        const float aspect = float(picture.width) / float(picture.height);
        const Matrix4x4 vp = ScenePass::viewProjection(*cam, aspect);
        float clip[4];
        for (int r = 0; r < 4; ++r) {
            clip[r] = vp.m[r][0] * p.x + vp.m[r][1] * p.y + vp.m[r][2] * p.z + vp.m[r][3];
        }
        if (clip[3] <= 0) {
            return std::nullopt;
        }
        const float x = (clip[0] / clip[3] * 0.5f + 0.5f) * picture.width;
        const float y = (0.5f - clip[1] / clip[3] * 0.5f) * picture.height;
        return std::make_pair(int(std::floor(x)), int(std::floor(y)));
    }

    static float luminance(std::array<std::uint8_t, 4> px) {
        return 0.2126f * px[0] + 0.7152f * px[1] + 0.0722f * px[2];
    }
    // Mean luminance of the (2r+1)^2 pixels around (x, y).
    float meanLuminance(int x, int y, int r) const {
        float sum = 0;
        int n = 0;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < picture.width && py < picture.height) {
                    sum += luminance(picture.at(px, py));
                    ++n;
                }
            }
        }
        return n ? sum / n : 0.0f;
    }
    // Leaves the picture in the build's render-shots folder for a look, named after the test.
    void keep(const std::string& suffix) const {
        std::error_code ec;
        std::filesystem::create_directories(WB_RENDER_SHOT_DIR, ec);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string file = std::string(WB_RENDER_SHOT_DIR) + "/" + info->test_suite_name() +
                                 "." + info->name() + suffix + ".png";
        std::string error;
        EXPECT_TRUE(writePng(picture, file, error)) << error;
    }
};

} // namespace wb::test
