// The screen scaling controller: level choice and its log line, the instance lookup, centre
// and transform upkeep, the anchored rectangles, input alignment and the debug label.
#include "ScreenGuiFixture.h"

#include "support/AllocationCounter.h"

namespace wb::test {
namespace {

// Each case gets a fresh world, as the level is chosen and logged by the time withController()
// returns. 210 stays at level 0 and 210.5 reaches level 1: the threshold itself does not count as
// exceeded. Comparing the whole log also shows that no other line was written.
TEST(ScreenCtrl, DensityPicksTheLastLevelStrictlyExceededAndLogsTheScreen) {
    struct Case {
        float dpi;
        int level;
        float scale;
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {420.0f, 1, 2.0f, "200percent/", "ScreenCtrl: 1080x1920 @ 420 dpi"},
        {0.0f, 0, 1.0f, "100percent/", "ScreenCtrl: 1080x1920 @ 0 dpi"},
        {210.0f, 0, 1.0f, "100percent/", "ScreenCtrl: 1080x1920 @ 210 dpi"},
        {210.5f, 1, 2.0f, "200percent/", "ScreenCtrl: 1080x1920 @ 210.5 dpi"},
        {1.5f, 0, 1.0f, "100percent/", "ScreenCtrl: 1080x1920 @ 1.5 dpi"},
        {160.1f, 0, 1.0f, "100percent/", "ScreenCtrl: 1080x1920 @ 160.1 dpi"},
    };
    for (const Case& c : cases) {
        ScreenGuiWorld sw(1080, 1920, c.dpi);
        ScreenCtrl& ctrl = sw.withController();
        EXPECT_EQ(ctrl.currentLevel, c.level) << c.dpi;
        EXPECT_EQ(ctrl.ScaleFactor(), c.scale) << c.dpi;
        EXPECT_EQ(ctrl.ResourcePath(), c.path) << c.dpi;
        EXPECT_EQ(sw.tw.log(), std::vector<std::string>{c.line}) << c.dpi;
    }
}

TEST(ScreenCtrl, LevelChoiceGoesByArrayOrderAndAnUnknownDensityKeepsTheLevel) {
    {
        ScreenGuiWorld sw(1080, 1920, 350.0f);
        ScreenCtrl& ctrl = sw.withController([](ScreenCtrl& c) {
            // 350 exceeds all of 0, 300 and 200, so the choice falls on index 2, although 300 at
            // index 1 is higher.
            c.dpi = {0, 300, 200};
            c.screenWidth = {480, 960, 720};
            c.resourcePath = {"100percent/", "200percent/", "150percent/"};
            c.scaleFactor = {1, 2, 1.5f};
        });
        EXPECT_EQ(ctrl.currentLevel, 2) << "the last match wins, not the highest threshold";
        EXPECT_EQ(ctrl.ResourcePath(), "150percent/");
    }
    {
        ScreenGuiWorld sw(1080, 1920, 1.0f);
        // setup runs before the creation step, so the 1 still being there afterwards shows that
        // the choice left it alone.
        ScreenCtrl& ctrl = sw.withController([](ScreenCtrl& c) { c.currentLevel = 1; });
        EXPECT_EQ(ctrl.currentLevel, 1) << "a density of at most 1 keeps the configured level";
        EXPECT_EQ(ctrl.ScaleFactor(), 2.0f);
    }
    {
        // Tables of different lengths: only levels every table has can be chosen, and a level
        // outside them reads as scale 1 with no prefix.
        ScreenGuiWorld sw(1080, 1920, 420.0f);
        // 420 dpi would pick level 1, but scaleFactor now has a single entry, so index 0 is the
        // last usable level.
        ScreenCtrl& ctrl = sw.withController([](ScreenCtrl& c) { c.scaleFactor = {1}; });
        EXPECT_EQ(ctrl.currentLevel, 0);
        ctrl.currentLevel = 5;
        EXPECT_EQ(ctrl.ScaleFactor(), 1.0f);
        EXPECT_EQ(ctrl.ResourcePath(), "");
    }
}

TEST(ScreenCtrl, InstanceSearchesCachesAndWarnsOnEveryAccessWhenThereIsNone) {
    ScreenGuiWorld sw(1080, 1920, 420.0f);
    sw.tw.scene("Empty", [](World& w) { w.createObject("Nothing"); });
    EXPECT_EQ(ScreenCtrl::instance(sw.tw.world.services()), nullptr);
    // Finding nothing is not cached: both accesses search and both warn.
    EXPECT_EQ(ScreenCtrl::instance(sw.tw.world.services()), nullptr);
    EXPECT_EQ(sw.tw.countLogged(kNoControllerWarning), 2);
    // Checked before a controller exists, because creating one logs its own line, which would then
    // be the last entry.
    ASSERT_EQ(sw.tw.world.services().engineLog().captured().back().level, LogLevel::Warning);

    ScreenCtrl& first = sw.withController();
    EXPECT_EQ(ScreenCtrl::instance(sw.tw.world.services()), &first);
    EXPECT_EQ(ScreenCtrl::instance(sw.tw.world.services()), &first);

    // The cached controller dies with its scene; the next access finds the new one.
    ScreenCtrl& second = sw.withController();
    // Loading the new scene destroyed the first controller, so a cache that was not cleared would
    // hand out a dead object here.
    EXPECT_EQ(ScreenCtrl::instance(sw.tw.world.services()), &second);
    EXPECT_EQ(sw.tw.countLogged(kNoControllerWarning), 2);

    // Another world's controller is never handed out.
    ScreenGuiWorld other(1080, 1920, 420.0f);
    other.tw.scene("Empty", [](World& w) { w.createObject("Nothing"); });
    // sw still has a live controller at this point, so a lookup shared between worlds would find
    // it.
    EXPECT_EQ(ScreenCtrl::instance(other.tw.world.services()), nullptr);
}

TEST(ScreenCtrl, CentreHalvesToEvenAndFollowsTheScreen) {
    struct Case {
        int w, h;
        float cx, cy;
    };
    // Exact halves go to the even neighbour: 540.5 to 540 but 541.5 to 542, and 960.5 to 960 but
    // 961.5 to 962.
    const Case cases[] = {{1080, 1920, 540, 960}, {1081, 1921, 540, 960}, {1083, 1923, 542, 962}};
    for (const Case& c : cases) {
        ScreenGuiWorld sw(c.w, c.h, 420.0f);
        // A z set by hand has to survive, since only x and y come from the screen.
        ScreenCtrl& ctrl = sw.withController([](ScreenCtrl& s) { s.matrixCenter.z = 7; });
        sw.tw.step();
        EXPECT_EQ(ctrl.matrixCenter, Vector3(c.cx, c.cy, 7)) << c.w << "x" << c.h;
        EXPECT_EQ(ctrl.matrix.multiplyPoint({0, 0, 0}), Vector3(c.cx, c.cy, 7))
            << "the matrix follows the centre in the same frame";
    }

    ScreenGuiWorld sw(1080, 1920, 420.0f);
    ScreenCtrl& ctrl = sw.withController();
    EXPECT_EQ(ctrl.matrixCenter, Vector3(0, 0, 0)) << "a start step still sees the defaults";
    sw.tw.step();
    sw.tw.world.services().screenState().resize(1920, 1080); // a rotation
    sw.tw.step();
    EXPECT_EQ(ctrl.matrixCenter, Vector3(960, 540, 0));

    // 960 + 10 = 970 and 540 - 4 = 536; the 99 has no effect on z.
    ctrl.matrixCenterOffset = {10, -4, 99};
    sw.tw.step();
    EXPECT_EQ(ctrl.matrixCenter, Vector3(970, 536, 0)) << "offset x and y only";
    EXPECT_EQ(ctrl.matrix.multiplyPoint({0, 0, 0}), Vector3(970, 536, 0));

    // A change below the tolerance does not count; the centre keeps its value even when it is
    // meanwhile edited by hand.
    ctrl.matrixCenterOffset = {10.000005f, -4, 99};
    // Serves as a marker: a recomputation would put 970 and 536 back into x and y.
    ctrl.matrixCenter = {1, 2, 3};
    sw.tw.step();
    EXPECT_EQ(ctrl.matrixCenter, Vector3(1, 2, 3));
}

TEST(ScreenCtrl, WithoutCentringTheCentreStaysAndRectanglesAreInGuiSpace) {
    ScreenGuiWorld sw(1080, 1920, 420.0f);
    ScreenCtrl& ctrl = sw.withController([](ScreenCtrl& c) { c.centerMatrixOnScreen = false; });
    sw.tw.step();
    sw.tw.world.services().screenState().resize(720, 1280);
    sw.tw.step();
    EXPECT_EQ(ctrl.matrixCenter, Vector3(0, 0, 0));
    // No half screen is taken off here, so the result is just the input times 2.
    expectRect(ctrl.ScaledRectTopLeft(10, 20, 100, 30), {20, 40, 200, 60});
    EXPECT_EQ(ctrl.matrix, Matrix4x4::identity());
}

TEST(ScreenCtrl, TransformRebuildsWhenTheAngleOrScaleChanges) {
    ScreenGuiWorld sw(1080, 1920, 420.0f);
    ScreenCtrl& ctrl = sw.withController();
    sw.tw.step();
    ctrl.matrixAngle = 90; // a quarter turn clockwise on screen: (1, 0) goes to (0, 1)
    sw.tw.step();
    // The turn sends (100, 0) to (0, 100), and the centre (540, 960) is added: (540, 1060).
    Vector3 p = ctrl.matrix.multiplyPoint({100, 0, 0});
    EXPECT_NEAR(p.x, 540, kTol);
    EXPECT_NEAR(p.y, 1060, kTol);

    ctrl.matrixAngle = 0;
    ctrl.matrixScale = {2, 3, 1};
    sw.tw.step();
    // 10 x 2 + 540 = 560 and 10 x 3 + 960 = 990; each axis has its own scale.
    p = ctrl.matrix.multiplyPoint({10, 10, 0});
    EXPECT_NEAR(p.x, 560, kTol);
    EXPECT_NEAR(p.y, 990, kTol);
}

TEST(ScreenCtrl, AnchoredRectanglesLandAtTheirCorners) {
    ScreenGuiWorld sw(1080, 1920, 420.0f); // level 1, scale 2
    ScreenCtrl& c = sw.withController();
    sw.tw.step();
    ASSERT_EQ(c.ScaleFactor(), 2.0f);

    const Rect base(10, 20, 100, 30);
    struct Case {
        const char* what;
        Rect fourFloats;
        Rect fromRect;
        Rect expected;
    };
    // Coordinates count from the screen centre, so they span -540..540 and -960..960. At the right
    // and bottom anchors x and y are distances inwards to the rectangle's far edge: 540 - 20 - 200
    // = 320 and 960 - 40 - 60 = 860. For the centred one, half of 25 goes to the even 12 before
    // scaling, so x is -24 and not -25.
    const Case cases[] = {
        {"TopLeft",
         c.ScaledRectTopLeft(10, 20, 100, 30),
         c.ScaledRectTopLeft(base),
         {-520, -920, 200, 60}},
        {"TopRight",
         c.ScaledRectTopRight(10, 20, 100, 30),
         c.ScaledRectTopRight(base),
         {320, -920, 200, 60}},
        {"BottomLeft",
         c.ScaledRectBottomLeft(10, 20, 100, 30),
         c.ScaledRectBottomLeft(base),
         {-520, 860, 200, 60}},
        {"BottomRight",
         c.ScaledRectBottomRight(10, 20, 100, 30),
         c.ScaledRectBottomRight(base),
         {320, 860, 200, 60}},
        {"Center 25x10",
         c.ScaledRectCenter(0, 0, 25, 10),
         c.ScaledRectCenter({0, 0, 25, 10}),
         {-24, -10, 50, 20}},
        {"ScaledRect", c.ScaledRect(10, 20, 100, 30), c.ScaledRect(base), {20, 40, 200, 60}},
    };
    for (const Case& k : cases) {
        expectRect(k.fourFloats, k.expected, k.what);
        expectRect(k.fromRect, k.expected, k.what);
    }
    expectRect(c.FullScreenRect(), {-540, -960, 1080, 1920}, "FullScreenRect");

    // Where they are drawn under the controller's matrix.
    auto drawnAt = [&](const Rect& r) {
        // Maps only the top left corner. With no turn and a matrix scale of 1 the size stays as it
        // is, so far edges are found by adding width or height.
        Vector3 p = c.matrix.multiplyPoint({r.x, r.y, 0});
        return Vector2(p.x, p.y);
    };
    expectPoint(drawnAt(c.ScaledRectTopLeft(base)), {20, 40}, "TopLeft is 20, 40 in");
    // 320 + 540 + 200 = 1060, which is 20 short of the right edge at 1080; the next line ends 40
    // short of 1920.
    EXPECT_NEAR(drawnAt(c.ScaledRectTopRight(base)).x + 200, 1060, kTol);
    EXPECT_NEAR(drawnAt(c.ScaledRectBottomRight(base)).y + 60, 1880, kTol);
    EXPECT_NEAR(drawnAt(c.ScaledRectCenter(0, 0, 25, 10)).x, 516, kTol);
    expectPoint(drawnAt(c.FullScreenRect()), {0, 0}, "full screen from the corner");

    expectPoint(c.ScaledVector2(3, -4), {6, -8});
    expectPoint(c.ScaledVector2(Vector2(3, -4)), {6, -8});
    expectRect(c.ScaledRectTopLeft(0, 0, -5, -5), {-540, -960, -10, -10}, "negative size");
}

TEST(ScreenCtrl, AlignInputMapsPointerPositionsBackThroughTheMatrix) {
    ScreenGuiWorld sw(1080, 1920, 420.0f);
    ScreenCtrl& c = sw.withController();
    sw.tw.step();
    expectPoint(c.AlignInput({540, 960}), {0, 0});
    // Pointer y runs up from the bottom and GUI y down from the top. Pointer (0, 0) is therefore
    // GUI (0, 1920), and taking off the centre gives (-540, 960).
    expectPoint(c.AlignInput({0, 0}), {-540, 960});

    // Turned and scaled: the pointer over a drawn point aligns back to that point.
    c.matrixAngle = 30;
    c.matrixScale = {1.5f, 0.5f, 1};
    sw.tw.step();
    const Vector3 local(-100, 250, 0);
    const Vector3 gui = c.matrix.multiplyPoint(local);
    // Flips the GUI y into a pointer y, the form AlignInput expects.
    expectPoint(c.AlignInput({gui.x, 1920 - gui.y}), {local.x, local.y});
}

TEST(ScreenCtrl, AnchoredOperationsAllocateNothing) {
    ScreenGuiWorld sw(1080, 1920, 420.0f);
    ScreenCtrl& c = sw.withController();
    sw.tw.step();
    AllocationCounter count;
    float sum = 0;
    for (int i = 0; i < 100; ++i) {
        const Rect r(static_cast<float>(i), 2, 30, 40);
        // Each result feeds the sum, which is checked at the end, so the calls cannot be left out
        // as unused work.
        sum += c.ScaledRectTopLeft(r).x + c.ScaledRectTopRight(r).x + c.ScaledRectBottomLeft(r).y +
               c.ScaledRectBottomRight(r).y + c.ScaledRectCenter(r).x + c.ScaledRect(r).width +
               c.FullScreenRect().width + c.ScaledVector2(r.x, r.y).x + c.AlignInput({r.x, r.y}).x;
    }
    EXPECT_EQ(count.count(), 0u);
    EXPECT_NE(sum, 0.0f);
}

TEST(ScreenCtrl, DebugLabelShowsTheScreenInTheBottomRightCorner) {
    {
        ScreenGuiWorld sw(1080, 1920, 100.0f); // scale 1
        ScreenCtrl& c = sw.withController([](ScreenCtrl& s) { s.showDebugInfo = true; });
        sw.tw.step();
        auto draws = sw.gui.repaintDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].kind, GuiDrawKind::Label);
        // The label prints the density with two decimals, unlike the log line, which would say 100
        // dpi.
        EXPECT_EQ(draws[0].text, "1080x1920px @ 100.00 dpi");
        EXPECT_FALSE(draws[0].styled) << "the GUI's default label style";
        // Right and bottom edges sit 5 pixels inside: 540 - 5 - 200 = 335 and 960 - 5 - 40 = 915.
        expectRect(draws[0].rect, {335, 915, 200, 40});
        expectPoint(draws[0].corners[2], {1075, 1915}, "5 pixels in from the corner");
        EXPECT_EQ(draws[0].matrix, c.matrix);
    }
    {
        ScreenGuiWorld sw(1080, 1920, 420.0f);
        sw.withController([](ScreenCtrl& s) { s.showDebugInfo = true; });
        sw.tw.step();
        ASSERT_EQ(sw.gui.repaintDraws().size(), 1u);
        EXPECT_EQ(sw.gui.repaintDraws()[0].text, "1080x1920px @ 420.00 dpi");
    }
    {
        ScreenGuiWorld sw(1080, 1920, 420.0f);
        sw.withController();
        sw.tw.step();
        EXPECT_TRUE(sw.gui.repaintDraws().empty()) << "off by default";
        // With no label to draw, the controller must leave the GUI matrix alone, or other GUI code
        // would be drawn shifted.
        EXPECT_EQ(sw.gui.matrix(), Matrix4x4::identity()) << "the transform is not touched";
    }
}

} // namespace
} // namespace wb::test
