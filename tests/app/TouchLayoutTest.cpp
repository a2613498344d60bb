// The levels' on-screen controls as laid out on the screens they are played on: the desktop's
// 1080 x 1920 at both density levels of the screen controller, and the browser test's phone
// (412 x 915 CSS pixels at a device pixel ratio of 2.625, 420 dpi: 1082 x 2402 pixels) upright
// and sideways. With the "more" group open, no control overlaps another or leaves the screen,
// every one is at least 44 x 44 CSS pixels, and the group keeps clear of the middle of the
// picture, where the camera keeps the creature (before, it covered the creature upright, and
// its top row reached the top corner sideways).
#include "app/GameComponents.h"
#include "engine/input/TouchControls.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/SceneLoader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wb::test {
namespace {

struct Screen {
    int width, height;
    float dpi;
};

bool overlap(const TouchControls::Circle& a, const TouchControls::Circle& b) {
    return std::hypot(a.centre.x - b.centre.x, a.centre.y - b.centre.y) < a.radius + b.radius;
}

struct TouchLayout : ::testing::TestWithParam<const char*> {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    void SetUp() override {
        registerGameComponents(registry);
        tw.world.services().setResources(&resources);
        tw.world.setSceneSource(loader.source());
    }
};

TEST_P(TouchLayout, ControlsFitTheScreenUprightAndSideways) {
    const Screen screens[] = {
        {1080, 1920, 160}, {1080, 1920, 420}, {1082, 2402, 420}, {2402, 1082, 420}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " @ " << s.dpi);
        tw.world.services().screenState().set(s.width, s.height, s.dpi);
        std::string error;
        ASSERT_TRUE(tw.world.loadSceneNow(GetParam(), error)) << error;
        tw.step();
        TouchControls* controls =
            tw.world.findObject("TouchControls")->getComponent<TouchControls>();
        ASSERT_NE(controls, nullptr);
        // Open the group with a tap on its opener.
        std::size_t opener = 0;
        while (opener < controls->buttons.size() && controls->buttons[opener].opens.empty()) {
            ++opener;
        }
        ASSERT_LT(opener, controls->buttons.size());
        const Vector2 at = controls->buttonArea(opener).centre;
        tw.world.services().touchScreen().next({1, Finger::Phase::Down, at});
        tw.step();
        tw.world.services().touchScreen().next({1, Finger::Phase::Up, at});
        tw.step();

        const float cssPixel = s.dpi / 160.0f;
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        const Rect middle{w * 0.35f, h * 0.3f, w * 0.3f, h * 0.4f};
        struct Placed {
            std::string name;
            TouchControls::Circle area;
        };
        std::vector<Placed> placed{{"stick", controls->stickArea()}};
        for (std::size_t i = 0; i < controls->buttons.size(); ++i) {
            ASSERT_TRUE(controls->buttonShown(i)) << "the group is open";
            placed.push_back({controls->buttons[i].label, controls->buttonArea(i)});
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const auto& [name, c] = placed[i];
            SCOPED_TRACE(name);
            EXPECT_GE(2 * c.radius / cssPixel, 44.0f) << "a target under 44 CSS px";
            const Rect r = c.rect();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= w && r.yMax() <= h) << "off screen";
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(overlap(c, placed[j].area)) << "overlaps " << placed[j].name;
            }
            if (i > 0 && !controls->buttons[i - 1].group.empty()) {
                const bool clear = r.xMax() <= middle.x || r.x >= middle.xMax() ||
                                   r.yMax() <= middle.y || r.y >= middle.yMax();
                EXPECT_TRUE(clear)
                    << "over the middle of the picture, at " << c.centre.x << "," << c.centre.y;
            }
        }
        // Both top corners stay free for a button there (a pause button).
        for (float x : {0.0f, w - 120 * cssPixel}) {
            const Rect corner{x, 0, 120 * cssPixel, 120 * cssPixel};
            for (const auto& [name, c] : placed) {
                if (name == "❚❚") {
                    continue; // the pause button itself
                }
                const Rect r = c.rect();
                EXPECT_FALSE(r.x < corner.xMax() && corner.x < r.xMax() && r.y < corner.yMax())
                    << name << " in a top corner";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TouchLayout, ::testing::Values("Wolf", "Ape"));

TEST_F(TouchLayout, ALandscapePlaceIsACornerAndAnOffset) {
    const std::pair<const char*, const char*> bad[] = {
        {R"({"offset": [1, 2], "radius": 3})", R"(unknown member "radius")"},
        {R"({"corner": "Middle", "offset": [1, 2]})", "TopLeft, TopRight"},
        {R"({"corner": "TopLeft"})", R"(is {"corner": ..., "offset": [x, y]})"},
    };
    for (const auto& [landscape, why] : bad) {
        const std::string text =
            std::string(R"({"objects": [{"name": "C", "components": [{"type": "TouchControls", )"
                        R"("fields": {"buttons": [{"key": "KeyP", "landscape": )") +
            landscape + "}]}}]}]}";
        std::string error;
        EXPECT_FALSE(loader.prepareText(text, "Level.json", error)) << landscape;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

} // namespace
} // namespace wb::test
