// The loading indicator: size taken before the density swap, where the image lands and spins
// (the four recorded corners), the clock-driven angle, Show/Hide, the failure cases, and a
// GUI event that allocates nothing.
#include "ScreenGuiFixture.h"

#include "engine/resources/DirectoryResources.h"
#include "platform/math/Rounding.h"
#include "screen_gui/LoadingIndicator.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <map>

namespace wb::test {
namespace {

// A store holding hand-made textures by path.
class TextureShelf : public ResourceStore {
public:
    // Keys the texture by its full path and names it by what follows the last slash. Without a
    // slash rfind() gives npos, and npos + 1 wraps to 0, so the whole path becomes the name.
    // Putting the same path again replaces the entry.
    std::shared_ptr<const Texture2D> put(const std::string& path, int w, int h) {
        auto t = std::make_shared<Texture2D>();
        t->width = w;
        t->height = h;
        t->path = path;
        t->name = path.substr(path.rfind('/') + 1);
        shelf[path] = t;
        return t;
    }
    // An unknown path gives null with no log line, which the missing-variant test below counts on.
    std::shared_ptr<const Asset> loadAsset(std::string_view path) override {
        auto it = shelf.find(std::string(path));
        return it == shelf.end() ? nullptr : it->second;
    }
    std::map<std::string, std::shared_ptr<const Asset>> shelf;
};

class IndicatorWorld : public ScreenGuiWorld {
public:
    IndicatorWorld(int w, int h, float dpi, bool withController = true)
        : ScreenGuiWorld(w, h, dpi) {
        tw.world.services().setResources(&assets);
        sceneTexture = assets.load<Texture2D>("100percent/loading_indicator");
        build(withController);
    }
    void build(bool withController) {
        tw.scene("Start", [&](World& w) {
            if (withController) {
                ctrl = &w.createObject("ScreenCtrl").addComponent<ScreenCtrl>();
            }
            indicator = &w.createObject("Spinner").addComponent<LoadingIndicator>();
            // Set before the creation steps run, so the indicator can measure this texture first
            // and then swap it for the variant.
            indicator->loadingIndicatorTex = sceneTexture;
        });
    }
    // The indicator's texture draw in the last repaint, or nullptr.
    const GuiDraw* drawn() const {
        auto draws = gui.repaintDraws();
        return draws.empty() ? nullptr : &draws.back();
    }

    DirectoryResources assets{WB_ASSET_DIR, tw.world.services().engineLog()};
    std::shared_ptr<const Texture2D> sceneTexture;
    ScreenCtrl* ctrl = nullptr;
    LoadingIndicator* indicator = nullptr;
};

// Takes two opposite corners and derives the others, clockwise from the top left, so it only suits
// an image that is not turned.
void expectCorners(const GuiDraw& d, Vector2 tl, Vector2 br, const char* what) {
    expectPoint(d.corners[0], tl, what);
    expectPoint(d.corners[1], {br.x, tl.y}, what);
    expectPoint(d.corners[2], br, what);
    expectPoint(d.corners[3], {tl.x, br.y}, what);
}

TEST(LoadingIndicator, CentresOverTheFlagAtDoubleScaleWithTheVariantTexture) {
    IndicatorWorld iw(1080, 1920, 420.0f);
    ASSERT_TRUE(iw.sceneTexture);
    ASSERT_EQ(iw.sceneTexture->width, 64);
    // The centre of the flag rectangle (10, 10, 56, 42).
    iw.indicator->Show({10 + 56 * 0.5f, 10 + 42 * 0.5f});
    iw.tw.step(); // game time 0: angle 0

    ASSERT_TRUE(iw.indicator->loadingIndicatorTex);
    EXPECT_EQ(iw.indicator->loadingIndicatorTex->path, "200percent/loading_indicator");
    EXPECT_EQ(iw.indicator->loadingIndicatorTex->width, 128);

    const GuiDraw* d = iw.drawn();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, GuiDrawKind::Texture);
    EXPECT_EQ(d->texture, iw.indicator->loadingIndicatorTex.get());
    // Measured after the swap it would be 128 x 2 = 256; the 64 comes from the scene texture. The
    // origin is minus half the size, so the image turns about its middle.
    expectRect(d->rect, {-64, -64, 128, 128}, "the 64 x 64 scene size times 2");
    EXPECT_NEAR(d->matrix.m[0][3], 76, kTol);
    EXPECT_NEAR(d->matrix.m[1][3], 62, kTol);
    expectCorners(*d, {12, -2}, {140, 126}, "covers x 12..140, y -2..126");

    // That is the centre of the flag as the country screen draws it.
    const Rect flag = iw.ctrl->ScaledRectTopLeft(10, 10, 56, 42);
    // ScaledRectTopLeft gives (-520, -940, 112, 84), relative to the screen centre; the matrix
    // adds (540, 960) and puts the corner at (20, 20). Half the size, 56 and 42, then leads to
    // (76, 62).
    const Vector3 flagTl = iw.ctrl->matrix.multiplyPoint({flag.x, flag.y, 0});
    EXPECT_NEAR(flagTl.x + flag.width * 0.5f, 76, kTol);
    EXPECT_NEAR(flagTl.y + flag.height * 0.5f, 62, kTol);
}

TEST(LoadingIndicator, AngleFollowsTheGameClock) {
    IndicatorWorld iw(1080, 1920, 420.0f);
    iw.indicator->Show({38, 31});
    // This frame is drawn at time 0; its length moves the clock so that the next one is drawn at
    // 0.9 s, and 0.9 x 200 = 180 degrees.
    iw.tw.step(0.9f);
    iw.tw.step(); // game time 0.9 s: 180 degrees about the spin point (76, 62)
    ASSERT_NE(iw.drawn(), nullptr);
    expectPoint(iw.drawn()->corners[0], {140, 126}, "top-left turned half a circle");
    expectPoint(iw.drawn()->corners[2], {12, -2}, "bottom-right turned half a circle");

    // Hidden for a while, shown again: the clock, not the time shown, gives the angle.
    iw.indicator->Hide();
    iw.tw.step(0.45f);
    EXPECT_EQ(iw.drawn(), nullptr) << "nothing drawn while hidden";
    iw.indicator->Show({38, 31});
    iw.tw.step();
    // The clock still holds the time of the frame just drawn: 0.9 + 1/60 + 0.45, about 1.37 s, or
    // 273 degrees. An angle counted from the second Show() would be 0 here.
    const float t = iw.tw.world.services().clock().gameTime();
    const GuiDraw* d = iw.drawn();
    ASSERT_NE(d, nullptr);
    const float a = t * 200.0f * kDegToRad;
    // The first column is where the x axis points. As y grows downwards on screen, a positive sine
    // turns it clockwise.
    EXPECT_NEAR(d->matrix.m[0][0], std::cos(a), 1e-4f);
    EXPECT_NEAR(d->matrix.m[1][0], std::sin(a), 1e-4f) << "clockwise on screen";
}

TEST(LoadingIndicator, HalfPixelCasesOfOddScreensAndTextures) {
    struct Case {
        int width;
        float spinX;
    };
    // The centre halves to even while the translation uses the exact half.
    for (const Case& c : {Case{1081, 75.5f}, Case{1083, 76.5f}}) {
        IndicatorWorld iw(c.width, 1920, 420.0f);
        iw.indicator->Show({38, 31});
        iw.tw.step();
        ASSERT_NE(iw.drawn(), nullptr);
        EXPECT_NEAR(iw.drawn()->matrix.m[0][3], c.spinX, kTol) << c.width;
        expectCorners(*iw.drawn(), {c.spinX - 64, -2}, {c.spinX + 64, 126}, "image centred");
    }

    // A 63 x 63 scene texture at scale 1: half of 63 goes to 32.
    ScreenGuiWorld sw(1080, 1920, 100.0f);
    TextureShelf shelf;
    sw.tw.world.services().setResources(&shelf);
    // At 100 dpi the variant prefix is 100percent/ again, so the swap finds this same entry.
    auto odd = shelf.put("100percent/spinner63", 63, 63);
    LoadingIndicator* ind = nullptr;
    sw.tw.scene("Start", [&](World& w) {
        w.createObject("ScreenCtrl").addComponent<ScreenCtrl>();
        ind = &w.createObject("Spinner").addComponent<LoadingIndicator>();
        ind->loadingIndicatorTex = odd;
    });
    ind->Show({100, 100});
    sw.tw.step();
    auto draws = sw.gui.repaintDraws();
    ASSERT_EQ(draws.size(), 1u);
    expectRect(draws[0].rect, {-32, -32, 63, 63});
    EXPECT_NEAR(draws[0].matrix.m[0][3], 100, kTol);
    EXPECT_NEAR(draws[0].matrix.m[1][3], 100, kTol);
    // Rounding 31.5 up to 32 puts the left edge at 100 - 32 = 68 and the right one at 68 + 63 =
    // 131.
    expectCorners(draws[0], {68, 68}, {131, 131}, "centre 99.5: half a pixel off the spin point");
}

TEST(LoadingIndicator, ShowAtTheCornerMovesWhileOnAndHideStopsDrawing) {
    IndicatorWorld iw(1080, 1920, 100.0f); // scale 1: the 100 % image
    iw.indicator->Show();
    iw.tw.step();
    ASSERT_NE(iw.drawn(), nullptr);
    EXPECT_NEAR(iw.drawn()->matrix.m[0][3], 0, kTol);
    EXPECT_NEAR(iw.drawn()->matrix.m[1][3], 0, kTol);
    expectCorners(*iw.drawn(), {-32, -32}, {32, 32}, "only the lower-right quarter on screen");

    // Calling Show() again needs no Hide() first. The frame at 1/60 s is already turned by about
    // 3.3 degrees, so only the translation is compared, not the corners.
    iw.indicator->Show({200, 300});
    iw.tw.step();
    ASSERT_NE(iw.drawn(), nullptr);
    EXPECT_NEAR(iw.drawn()->matrix.m[0][3], 200, kTol);
    EXPECT_NEAR(iw.drawn()->matrix.m[1][3], 300, kTol);
    EXPECT_TRUE(iw.indicator->on);

    iw.indicator->Hide();
    iw.tw.step();
    EXPECT_EQ(iw.drawn(), nullptr);
    EXPECT_FALSE(iw.indicator->on);
}

TEST(LoadingIndicator, WithACentreOffsetTheImageCirclesTheSpinPoint) {
    IndicatorWorld iw(1080, 1920, 100.0f);
    // The offset moves the matrix centre from 540 to 570, so the spin point goes from 100 to 130.
    // The rectangle makes up for it by starting at 68 - 130 = -62. At other angles the middle of
    // the image runs round the spin point at a distance of 30.
    iw.ctrl->matrixCenterOffset = {30, 0, 0};
    iw.indicator->Show({100, 100});
    iw.tw.step();
    ASSERT_NE(iw.drawn(), nullptr);
    EXPECT_NEAR(iw.drawn()->matrix.m[0][3], 130, kTol) << "spin point moved by the offset";
    expectCorners(*iw.drawn(), {68, 68}, {132, 132}, "image still centred on the position");
}

TEST(LoadingIndicator, AMissingVariantOrNoTextureDrawsNothing) {
    {
        ScreenGuiWorld sw(1080, 1920, 420.0f);
        TextureShelf shelf;
        sw.tw.world.services().setResources(&shelf);
        // 420 dpi asks for 200percent/only100, which the shelf lacks, so the swap leaves null in
        // place of the scene texture.
        auto only100 = shelf.put("100percent/only100", 64, 64);
        LoadingIndicator* ind = nullptr;
        sw.tw.scene("Start", [&](World& w) {
            w.createObject("ScreenCtrl").addComponent<ScreenCtrl>();
            ind = &w.createObject("Spinner").addComponent<LoadingIndicator>();
            ind->loadingIndicatorTex = only100;
            ind->on = true;
        });
        sw.tw.step();
        EXPECT_EQ(ind->loadingIndicatorTex, nullptr) << "no 200 % variant";
        EXPECT_TRUE(sw.gui.repaintDraws().empty());
        EXPECT_EQ(sw.tw.log().size(), 1u) << "only the controller's line; the indicator is silent";
    }
    {
        ScreenGuiWorld sw(1080, 1920, 420.0f);
        LoadingIndicator* ind = nullptr;
        sw.tw.scene("Start", [&](World& w) {
            w.createObject("ScreenCtrl").addComponent<ScreenCtrl>();
            ind = &w.createObject("Spinner").addComponent<LoadingIndicator>();
        });
        ind->Show();
        sw.tw.step();
        EXPECT_TRUE(sw.gui.repaintDraws().empty()) << "no texture assigned";
    }
}

TEST(LoadingIndicator, WithoutAControllerItKeepsItsTextureAndWarnsInEveryEvent) {
    IndicatorWorld iw(1080, 1920, 420.0f, /*withController=*/false);
    iw.indicator->Show({38, 31});
    // Show() itself does not look for the controller; the first warning comes with the start step
    // inside the next frame.
    EXPECT_EQ(iw.tw.countLogged(kNoControllerWarning), 0);
    iw.tw.step();
    EXPECT_EQ(iw.indicator->loadingIndicatorTex, iw.sceneTexture) << "the scene texture stays";
    const int afterStart = iw.tw.countLogged(kNoControllerWarning);
    // eventCount() covers one frame. With two events in a frame, say, the total would be 1 + 2 = 3
    // here and 3 + 2 = 5 after the next step.
    EXPECT_EQ(afterStart, 1 + iw.gui.eventCount()) << "the start step, then each GUI event";
    EXPECT_TRUE(iw.gui.repaintDraws().empty());
    iw.tw.step();
    EXPECT_EQ(iw.tw.countLogged(kNoControllerWarning), afterStart + iw.gui.eventCount());
}

TEST(LoadingIndicator, ASteadyStateGuiFrameWithTheIndicatorOnAllocatesNothing) {
    IndicatorWorld iw(1080, 1920, 420.0f);
    iw.indicator->Show({38, 31});
    // Lets the one-time work of the first frames, such as the start step and the texture swap,
    // happen before counting starts.
    iw.tw.steps(3);
    AllocationCounter count;
    iw.tw.steps(10);
    EXPECT_EQ(count.count(), 0u);
    ASSERT_NE(iw.drawn(), nullptr) << "and it did draw";
}

} // namespace
} // namespace wb::test
