// The 2D passes read back from real frames (offscreen, Mesa's software OpenGL when there is no
// GPU): the start screen while the lookup waits and once Germany is found, the consent panel's
// buttons, and the immediate-mode GUI under a rotated transform and with a focused field.
// Tolerances, not golden images; the pictures are left in the build's render-shots folder.
#include "app/Game.h"
#include "creature/NameTag.h"
#include "engine/EngineLog.h"
#include "engine/gui/RecordingGui.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/GuiPainter.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScenePass.h"
#include "engine/render/UiPainter.h"
#include "engine/resources/DirectoryResources.h"
#include "platform/components/Camera.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTextField.h"
#include "region/CountryDetection.h"
#include "region/LookupServer.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

const char* kGermany =
    R"({"countryCode":"DE","countryName":"Germany","longitude":"10.45","latitude":"51.17","x":1})";

using Pixel = std::array<std::uint8_t, 4>;

// One renderer for the whole program: a context is dear to make on a software renderer.
Renderer& renderer() {
    static std::unique_ptr<Renderer> r = [] {
        std::string error;
        auto made = Renderer::create(GlContextOptions{}, error);
        EXPECT_TRUE(made) << error;
        return made;
    }();
    return *r;
}

// Leaves the picture in the build's render-shots folder for a look.
void keep(const RgbaImage& picture, const std::string& name) {
    std::error_code ec;
    fs::create_directories(WB_RENDER_SHOT_DIR, ec);
    std::string error;
    EXPECT_TRUE(writePng(picture, (fs::path(WB_RENDER_SHOT_DIR) / name).string(), error)) << error;
}

bool near(Pixel p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

int brightness(Pixel p) {
    return (p[0] + p[1] + p[2]) / 3;
}

// White or nearly: every channel high, which neither the sky, the globe nor a face colour is.
bool whitish(Pixel p) {
    return std::min({p[0], p[1], p[2]}) > 200;
}

// Pixels of `picture` inside `r` (GUI space) for which `test` holds.
template <class F> int countIn(const RgbaImage& picture, const Rect& r, F test) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) {
                n += test(picture.at(x, y)) ? 1 : 0;
            }
        }
    }
    return n;
}

// The start on the shipped scenes against a local lookup, rendered on demand.
struct Start {
    fs::path dir;
    std::unique_ptr<Game> game;
    RgbaImage picture;

    explicit Start(const std::string& url, const char* scene = "Start") {
        dir = fs::temp_directory_path() / ("wildbeast-pixels-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        GameOptions options;
        options.dataDir = dir.string();
        options.realtime = false;
        options.settings.ipLookupUrl = url;
        options.scene = scene;
        game = std::make_unique<Game>(options, "[]");
        game->world().services().engineLog().capture(true);
        std::string error;
        EXPECT_TRUE(game->start(error)) << error;
    }
    ~Start() {
        game.reset();
        fs::remove_all(dir);
    }
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            game->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    const RgbaImage& draw(const char* keepAs) {
        renderer().drawFrame(game->world(), &game->gui());
        renderer().capture(picture);
        keep(picture, keepAs);
        return picture;
    }
    bool panelShown() {
        SceneObject* panel = game->world().findObject("GDPRPanel");
        return panel != nullptr && panel->activeInHierarchy();
    }
};

// At 1080x1920 and 420 dpi the GUI is at scale 2: the start screen's flag rectangle (10, 10, 80,
// 60) is drawn at (20, 20, 160, 120) and the text rectangle (95, 10, 400, 60) at (190, 20, 800,
// 120).
constexpr Rect kFlag{20, 20, 160, 120};
constexpr Rect kText{190, 20, 800, 120};

TEST(StartScreenPixels, SpinnerShowsWhiteOverTheVignetteAtTheFlagWhileTheLookupWaits) {
    LookupServer server;
    server.neverAnswer();
    Start start(server.url());
    start.game->step();
    start.game->step();
    const RgbaImage& picture = start.draw("start-detecting.png");
    ASSERT_EQ(picture.width, 1080);
    ASSERT_EQ(picture.height, 1920);
    // The spinner spans 128 pixels about the flag's centre (100, 80); its ring is white where
    // the vignette alone is nearly black.
    const Rect spinner{36, 16, 128, 128};
    const int white = countIn(picture, spinner, whitish);
    EXPECT_GT(white, 600);
    // Only the ring: its middle, the flag's centre itself, stays dark.
    EXPECT_FALSE(whitish(picture.at(100, 80)));
    // Nothing else is drawn yet: no flag, no text.
    EXPECT_EQ(countIn(picture, kText, whitish), 0);
}

TEST(StartScreenPixels, GermanyShowsItsFlagBandsItsNameAndTheConsentButtons) {
    LookupServer server;
    server.answer(kGermany);
    Start start(server.url());
    ASSERT_TRUE(start.stepUntil([&] { return start.panelShown(); }));
    start.game->step();
    const RgbaImage& picture = start.draw("start-consent.png");

    // Three equal horizontal bands: black, red, gold. Sampled away from the band edges.
    struct Band {
        const char* name;
        float top; // fraction of the flag's height
        int r, g, b;
    } bands[] = {
        {"black", 1.0f / 6, 0, 0, 0}, {"red", 0.5f, 221, 0, 0}, {"gold", 5.0f / 6, 255, 206, 0}};
    for (const Band& band : bands) {
        SCOPED_TRACE(band.name);
        const int y = static_cast<int>(kFlag.y + kFlag.height * band.top);
        for (int x = static_cast<int>(kFlag.x) + 4; x < static_cast<int>(kFlag.xMax()) - 4;
             x += 9) {
            EXPECT_TRUE(near(picture.at(x, y), band.r, band.g, band.b, 40))
                << x << "," << y << ": " << int(picture.at(x, y)[0]) << " "
                << int(picture.at(x, y)[1]) << " " << int(picture.at(x, y)[2]);
        }
    }

    // The black band meets the dark corner: the flag's light frame is what shows its edge.
    // Along the top edge and down the left edge beside the black band the frame is light,
    // and a few pixels out the corner is dark.
    const int top = static_cast<int>(kFlag.y), left = static_cast<int>(kFlag.x);
    for (int x = left + 2; x < static_cast<int>(kFlag.xMax()) - 2; x += 5) {
        EXPECT_GT(brightness(picture.at(x, top)), 170) << "top edge at " << x;
        EXPECT_LT(brightness(picture.at(x, top - 4)), 60) << "corner above " << x;
    }
    for (int y = top + 2; y < top + static_cast<int>(kFlag.height / 3); y += 4) {
        EXPECT_GT(brightness(picture.at(left, y)), 170) << "left edge at " << y;
        EXPECT_GT(brightness(picture.at(static_cast<int>(kFlag.xMax()) - 1, y)), 170)
            << "right edge at " << y;
    }

    // "Germany, Europe" in white inside the text rectangle, and no text spilling below it.
    const int lit = countIn(picture, kText, whitish);
    EXPECT_GT(lit, 2000);
    const Rect below{kText.x, kText.yMax() + 4, kText.width, 60};
    EXPECT_EQ(countIn(picture, below, whitish), 0);

    // Each button's face fills its element's rectangle on screen, and stops at its edge.
    for (const char* name : {"Yes", "No", "Later", "Privacy"}) {
        SCOPED_TRACE(name);
        SceneObject* button = start.game->world().findObject(std::string("GDPRPanel/") + name);
        ASSERT_NE(button, nullptr);
        const Rect r = button->getComponent<UiRect>()->screenRect({1080, 1920});
        const SrgbColor face = button->getComponent<UiImage>()->color;
        const int cy = static_cast<int>(r.y + r.height * 0.5f);
        // Just inside the left and right edges, where the label does not reach; the vignette
        // over the GUI darkens a little, so the tolerance allows for it.
        for (int x : {static_cast<int>(r.x) + 6, static_cast<int>(r.xMax()) - 7}) {
            const Pixel p = picture.at(x, cy);
            EXPECT_TRUE(near(p, int(face.r * 255), int(face.g * 255), int(face.b * 255), 25))
                << "inside at " << x << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        }
        for (int x : {static_cast<int>(r.x) - 6, static_cast<int>(r.xMax()) + 6}) {
            const Pixel p = picture.at(x, cy);
            EXPECT_FALSE(near(p, int(face.r * 255), int(face.g * 255), int(face.b * 255), 25))
                << "outside at " << x;
        }
        // The label: bright text in the middle of the face.
        const Rect middle{r.x + r.width * 0.25f, r.y + r.height * 0.25f, r.width * 0.5f,
                          r.height * 0.5f};
        EXPECT_GT(countIn(picture, middle, whitish), 150);
    }
}

// Where the globe model puts a longitude and latitude on its unit sphere: lng 0 / lat 0 faces
// the model's -Z, north is +Y, east is +X.
Vector3 modelPoint(float lngDeg, float latDeg) {
    const float lng = lngDeg * 0.017453292f;
    const float lat = latDeg * 0.017453292f;
    return {std::cos(lat) * std::sin(lng), std::sin(lat), -std::cos(lat) * std::cos(lng)};
}

TEST(StartScreenPixels, GlobeMarkerStandsWhereTheLocatedPointProjectsOnAMapFacingTheRightWay) {
    LookupServer server;
    server.answer(kGermany);
    Start start(server.url());
    World& world = start.game->world();
    auto* detection = world.findObject("Detection")->getComponent<CountryDetection>();
    ASSERT_TRUE(start.stepUntil([&] { return detection->done; }));
    // Ten seconds of game time: the eased locator has arrived.
    for (int i = 0; i < 600; ++i) {
        start.game->step();
    }
    const RgbaImage& picture = start.draw("start-globe.png");

    const Camera* camera = world.services().cameras().main();
    ASSERT_NE(camera, nullptr);
    const Matrix4x4 toClip = ScenePass::viewProjection(*camera, 1080.0f / 1920.0f);
    const Transform& surface = world.findObject("Globe/Earth/Surface")->transform();
    auto project = [&](float lng, float lat) {
        const Vector3 world = surface.localToWorld().multiplyPoint(modelPoint(lng, lat));
        const auto& m = toClip.m;
        const float x = m[0][0] * world.x + m[0][1] * world.y + m[0][2] * world.z + m[0][3];
        const float y = m[1][0] * world.x + m[1][1] * world.y + m[1][2] * world.z + m[1][3];
        const float w = m[3][0] * world.x + m[3][1] * world.y + m[3][2] * world.z + m[3][3];
        return Vector2{(x / w * 0.5f + 0.5f) * 1080.0f, (0.5f - y / w * 0.5f) * 1920.0f};
    };

    // The marker is the red below the panel; its middle is over the located point (its tip
    // is on the point and its short body leans toward the camera).
    const Vector2 located = project(detection->lng, detection->lat);
    float sx = 0, sy = 0;
    int n = 0;
    for (int y = 1350; y < 1920; ++y) {
        for (int x = 0; x < 1080; ++x) {
            const Pixel p = picture.at(x, y);
            if (p[0] > 120 && p[1] < 60 && p[2] < 60) {
                sx += float(x), sy += float(y), ++n;
            }
        }
    }
    ASSERT_GT(n, 30) << "a marker to be seen";
    EXPECT_NEAR(sx / float(n), located.x, 12.0f);
    EXPECT_NEAR(sy / float(n), located.y, 16.0f);

    // The map is not mirrored: the open Atlantic shows sea and the Sahara shows land.
    auto seaLike = [](Pixel p) { return p[2] > p[0] + 40; };
    struct Place {
        const char* name;
        float lng, lat;
        bool sea;
    } places[] = {{"Atlantic", -30.0f, 40.0f, true},
                  {"Sahara", 15.0f, 22.0f, false},
                  {"Arabia", 45.0f, 23.0f, false},
                  {"Mediterranean", 18.0f, 34.5f, true}};
    for (const Place& place : places) {
        const Vector2 at = project(place.lng, place.lat);
        const Pixel p = picture.at(int(at.x), int(at.y));
        EXPECT_EQ(seaLike(p), place.sea) << place.name << " at " << at.x << "," << at.y << ": "
                                         << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
}

TEST(MenuPixels, ButtonsShowTheirLabelsAndTheSelectedOneIsRinged) {
    Start menu("http://127.0.0.1:9", "Menu");
    menu.game->step();
    const RgbaImage& picture = menu.draw("menu.png");
    auto ringed = [&](const char* path) {
        const Rect r =
            menu.game->world().findObject(path)->getComponent<UiRect>()->screenRect({1080, 1920});
        // Three pixels outside the middle of each edge.
        const int cx = int(r.x + r.width * 0.5f), cy = int(r.y + r.height * 0.5f);
        int lit = 0;
        for (Pixel p : {picture.at(cx, int(r.y) - 3), picture.at(cx, int(r.yMax()) + 2),
                        picture.at(int(r.x) - 3, cy), picture.at(int(r.xMax()) + 2, cy)}) {
            lit += brightness(p) > 150 ? 1 : 0;
        }
        return lit;
    };
    EXPECT_EQ(ringed("Menu/Wolf"), 4) << "the first control is selected when the menu opens";
    EXPECT_EQ(ringed("Menu/Ape"), 0);
    EXPECT_EQ(ringed("Menu/Name"), 0);
    for (const char* path : {"Menu/Wolf", "Menu/Ape"}) {
        const Rect r =
            menu.game->world().findObject(path)->getComponent<UiRect>()->screenRect({1080, 1920});
        EXPECT_GT(countIn(picture, r, whitish), 300) << path << ": its label";
    }
}

TEST(MenuPixels, NameFieldShowsItsHintThenWhatIsTypedWithACaretWhileEditing) {
    Start menu("http://127.0.0.1:9", "Menu");
    menu.game->step();
    World& world = menu.game->world();
    auto* field = world.findObject("Menu/Name")->getComponent<UiTextField>();
    const Rect outer =
        world.findObject("Menu/Name")->getComponent<UiRect>()->screenRect({1080, 1920});
    // Inside the field's edge pixels, which the background shares.
    const Rect r{outer.x + 3, outer.y + 3, outer.width - 6, outer.height - 6};
    auto dark = [](Pixel p) { return std::max({p[0], p[1], p[2]}) < 90; };

    // The hint is grey: no dark ink yet.
    const RgbaImage& hint = menu.draw("menu-name-hint.png");
    EXPECT_EQ(countIn(hint, r, dark), 0);
    EXPECT_GT(countIn(hint, r, [](Pixel p) { return p[0] > 100 && p[0] < 200; }), 200);

    auto* events = world.findObject("EventSystem")->getComponent<UiEventSystem>();
    UiPointerEventData click(*events);
    field->onPointerClick(click);
    ASSERT_TRUE(field->isEditing());
    // Nothing typed yet: the caret stands where the text begins, before the hint's first letter,
    // not in the middle of its words.
    const RgbaImage& editing = menu.draw("menu-name-editing.png");
    int firstHintInk = int(r.xMax());
    int lastCaret = -1;
    for (int x = int(r.x); x < int(r.xMax()); ++x) {
        int run = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y) {
            const Pixel p = editing.at(x, y);
            run += dark(p) ? 1 : 0;
            if (p[0] > 100 && p[0] < 200 && x < firstHintInk) {
                firstHintInk = x;
            }
        }
        if (run >= 40) {
            lastCaret = x;
        }
    }
    ASSERT_GE(lastCaret, 0) << "a caret while editing";
    EXPECT_LT(lastCaret, firstHintInk);
    EXPECT_GT(lastCaret, firstHintInk - 20) << "right before the hint";
    field->text = "Ada";
    const RgbaImage& typed = menu.draw("menu-name-typed.png");
    EXPECT_GT(countIn(typed, r, dark), 300) << "the name in dark ink";
    // The caret: a dark column, taller than the letters are, right of the text's middle.
    int caretColumns = 0;
    for (int x = int(r.x + r.width * 0.5f); x < int(r.xMax()); ++x) {
        int run = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y) {
            run += dark(typed.at(x, y)) ? 1 : 0;
        }
        caretColumns += run >= 40 ? 1 : 0;
    }
    EXPECT_GE(caretColumns, 1);
    EXPECT_LE(caretColumns, 4);
}

TEST(StartScreenPixels, PaintingASteadyScreenAllocatesNothing) {
    LookupServer server;
    server.answer(kGermany);
    Start start(server.url());
    ASSERT_TRUE(start.stepUntil([&] { return start.panelShown(); }));
    start.game->step();
    FontLibrary fonts{WB_ASSET_DIR};
    UiPainter ui;
    GuiPainter gui;
    Canvas2D canvas;
    auto paint = [&] {
        canvas.clear();
        ui.paint(start.game->world(), {1080, 1920}, canvas, fonts);
        gui.paint(start.game->gui().repaintDraws(), canvas, fonts);
    };
    paint();
    paint();
    const std::size_t quads = canvas.vertices().size() / 6;
    AllocationCounter allocations;
    paint();
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(canvas.vertices().size() / 6, quads);
    EXPECT_GT(quads, 100u) << "the panel's and the label's glyphs, the faces, flag and vignette";
}

// A component that draws with the immediate-mode GUI under a transform of the test's choice.
struct Painter : Component {
    Matrix4x4 matrix;
    std::function<void(Gui&)> paint;
    void onGui() override {
        Gui& gui = runtime().gui();
        gui.setMatrix(matrix);
        paint(gui);
    }
};

struct GuiScene : ::testing::Test {
    TestWorld tw;
    RecordingGui gui{tw.world.services().screen()};
    Painter* painter = nullptr;
    RgbaImage picture;
    Texture2D red;

    void SetUp() override {
        tw.world.services().screenState().set(400, 400, 160.0f);
        tw.world.services().setGui(&gui);
        red.width = red.height = 2;
        red.rgba.assign(16, 0);
        for (int i = 0; i < 4; ++i) {
            red.rgba[i * 4] = 255;
            red.rgba[i * 4 + 3] = 255;
        }
        tw.scene("Gui",
                 [&](World& w) { painter = &w.createObject("Painter").addComponent<Painter>(); });
    }
    const RgbaImage& frame(const std::string& keepAs) {
        tw.step();
        renderer().drawFrame(tw.world, &gui);
        renderer().capture(picture);
        keep(picture, keepAs);
        return picture;
    }
    bool isRed(int x, int y) const { return near(picture.at(x, y), 255, 0, 0, 30); }
};

TEST_F(GuiScene, EachDrawIsPaintedUnderItsOwnTransform) {
    // A 200 x 40 strip centred on (200, 200): flat, turned a quarter clockwise, and doubled.
    struct Case {
        const char* name;
        float angle;
        float scale;
        Vector2 insideA, insideB; // GUI-space points the strip must cover
        Vector2 outside;          // and one it must not
    } cases[] = {
        {"flat", 0, 1, {120, 200}, {280, 200}, {200, 150}},
        {"turned", 90, 1, {200, 120}, {200, 280}, {150, 200}},
        {"doubled", 0, 2, {20, 200}, {380, 230}, {200, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        painter->matrix =
            Matrix4x4::trs({200, 200, 0}, Quaternion::euler(0, 0, c.angle), {c.scale, c.scale, 1});
        painter->paint = [&](Gui& g) { g.drawTexture({-100, -20, 200, 40}, &red); };
        frame(std::string("gui-transform-") + c.name + ".png");
        EXPECT_TRUE(isRed(int(c.insideA.x), int(c.insideA.y)));
        EXPECT_TRUE(isRed(int(c.insideB.x), int(c.insideB.y)));
        EXPECT_FALSE(isRed(int(c.outside.x), int(c.outside.y)));
    }
}

TEST_F(GuiScene, LaterDrawsCoverEarlierOnesAndAlphaBlends) {
    Texture2D halfBlue;
    halfBlue.width = halfBlue.height = 1;
    halfBlue.rgba = {0, 0, 255, 128};
    painter->paint = [&](Gui& g) {
        g.drawTexture({0, 0, 400, 400}, &red);
        g.drawTexture({100, 100, 200, 200}, &halfBlue);
    };
    frame("gui-blend.png");
    EXPECT_TRUE(isRed(50, 50));
    // Half blue over red.
    EXPECT_TRUE(near(picture.at(200, 200), 127, 0, 128, 12));
}

// Drawn at a quarter of its size, across and down or down only, an image of fine stripes averages
// them (from its smaller levels); its full-size level alone would show the pair of texels each
// pixel's centre falls between: white, or black.
TEST_F(GuiScene, AnImageDrawnSmallerAveragesItsTexels) {
    Texture2D stripes;
    stripes.width = stripes.height = 64;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t v = x % 4 == 1 || x % 4 == 2 ? 255 : 0;
            stripes.rgba.insert(stripes.rgba.end(), {v, v, v, 255});
        }
    }
    painter->paint = [&](Gui& g) {
        g.drawTexture({100, 100, 16, 16}, &stripes); // a quarter across and down
        g.drawTexture({200, 100, 64, 16}, &stripes); // a quarter down only
    };
    frame("gui-minified.png");
    for (int x : {108, 201, 203}) {
        EXPECT_TRUE(near(picture.at(x, 108), 128, 128, 128, 24))
            << x << ": " << int(picture.at(x, 108)[0]);
    }
}

// A round image (a plain disc with a mark inside a brighter ring, clear in the corners of its
// square, as the touch controls' are) is drawn as polygons around what shows of it, its middle as a
// plain fill. Its pixels are those of its whole quad: compared with a twin whose corner texel is
// all but clear (alpha 1 of 255), which is drawn as the whole quad, in every size and turn, no
// channel differs by more than the one step that sampling on other triangles may round to.
TEST_F(GuiScene, ARoundImageDrawsThePixelsOfItsWholeQuad) {
    // Static: the renderer keeps what it learnt of an image by its address.
    static const auto make = [](bool twin) {
        Texture2D image;
        image.width = image.height = 64;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float r = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
                // A mark in the disc, below the centre, as the stick's arrows are.
                const bool mark = x >= 29 && x < 35 && y >= 44 && y < 50;
                const std::uint8_t a = mark ? 255 : r < 20 ? 100 : r < 28 ? 200 : 0;
                image.rgba.insert(image.rgba.end(), {40, 200, 255, a});
            }
        }
        if (twin) {
            image.rgba[3] = 1;
        }
        return image;
    };
    static const Texture2D round = make(false), quad = make(true);
    struct Case {
        const char* name;
        float angle, scale; // of the GUI's transform
        Rect rect;
    } cases[] = {
        {"twice", 0, 1, {20.3f, 20.6f, 128, 128}},     {"at its size", 0, 1, {200, 20, 64, 64}},
        {"a little smaller", 0, 1, {280, 30, 56, 56}}, {"a third", 0, 1, {350, 40, 22, 22}},
        {"turned", 30, 1.7f, {-32, -32, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        painter->matrix = c.angle != 0
                              ? Matrix4x4::trs({200, 280, 0}, Quaternion::euler(0, 0, c.angle),
                                               {c.scale, c.scale, 1})
                              : Matrix4x4::identity();
        const Texture2D* image = &round;
        painter->paint = [&](Gui& g) {
            g.drawTexture({-400, -400, 1200, 1200}, &red);
            g.drawTexture(c.rect, image);
        };
        const RgbaImage polygons = frame(std::string("gui-round-") + c.name + ".png");
        image = &quad;
        const RgbaImage whole = frame(std::string("gui-round-quad-") + c.name + ".png");
        int differing = 0, most = 0, shown = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i) {
            const int d = std::abs(int(whole.pixels[i]) - int(polygons.pixels[i]));
            differing += d != 0;
            most = std::max(most, d);
            shown += i % 4 == 1 && whole.pixels[i] > 40; // green: the image shows there
        }
        EXPECT_LE(most, 1);
        EXPECT_LT(differing, 40);
        EXPECT_GT(shown, 200);
    }
}

TEST_F(GuiScene, FocusedTextFieldShowsItsTextAndACaret) {
    GuiStyle style;
    style.fontSize = 40;
    style.textColor = {1, 1, 1, 1};
    style.backgroundColor = {0, 0, 0, 1};
    style.alignment = TextAlignment::MiddleLeft;
    const Rect field{50, 100, 300, 60};
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        painter->paint = [&](Gui& g) {
            g.setNextControlName("Field");
            g.textField(field, "DE", &style);
            if (focused) {
                g.focusControl("Field");
            }
        };
        frame(focused ? "gui-field-focused.png" : "gui-field.png");
        frame(focused ? "gui-field-focused.png" : "gui-field.png");
        // The text's ink, then a caret a little after it: find the last lit column.
        int lastLit = -1;
        for (int x = int(field.x); x < int(field.xMax()); ++x) {
            for (int y = int(field.y); y < int(field.yMax()); ++y) {
                if (brightness(picture.at(x, y)) > 160) {
                    lastLit = x;
                    break;
                }
            }
        }
        // "DE" at 40 px is about 55 pixels wide from the field's inset left edge.
        ASSERT_GT(lastLit, int(field.x) + 40);
        const int caretRun = [&] {
            int run = 0;
            for (int y = int(field.y); y < int(field.yMax()); ++y) {
                run += brightness(picture.at(lastLit, y)) > 160 ? 1 : 0;
            }
            return run;
        }();
        if (focused) {
            EXPECT_GE(caretRun, 40) << "a full-height caret after the text";
        } else {
            EXPECT_LT(caretRun, 35) << "only the letters' strokes";
        }
    }
}

// The longest label of the start screen, "Netherlands Antilles, North America", in the shipped
// label style of each density and the text rectangle that density draws it in: it keeps to
// the rectangle, whole, with no line cut at its top or bottom edge.
TEST_F(GuiScene, LongCountryLabelFitsItsRectangleAtBothDensities) {
    EngineLog log;
    DirectoryResources assets(WB_ASSET_DIR, log);
    struct Case {
        const char* folder;
        float scale;
    } cases[] = {{"100percent/", 1.0f}, {"200percent/", 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        auto style = assets.load<StyleAsset>(std::string(c.folder) + "LabelStyle");
        ASSERT_TRUE(style);
        // The text rectangle (71, 10, 400, 42) in reference units, scaled.
        const Rect text{71 * c.scale, 10 * c.scale, 400 * c.scale, 42 * c.scale};
        tw.world.services().screenState().set(1080, 240, 160.0f);
        painter->paint = [&](Gui& g) {
            g.label(text, "Netherlands Antilles, North America", &style->style);
        };
        frame(std::string("gui-label-AN-") + std::to_string(int(c.scale * 100)) + ".png");
        const auto lit = [](Pixel p) { return brightness(p) > 120; };
        const int top = static_cast<int>(text.y), bottom = static_cast<int>(text.yMax()) - 1;
        EXPECT_EQ(countIn(picture, {text.x, float(top), text.width, 1}, lit), 0)
            << "cut at the top";
        EXPECT_EQ(countIn(picture, {text.x, float(bottom), text.width, 1}, lit), 0)
            << "cut at the bottom";
        // All of it is there: ink across most of the rectangle's width, on rows well inside it.
        int first = -1, last = -1;
        for (int x = static_cast<int>(text.x); x < static_cast<int>(text.xMax()); ++x) {
            if (countIn(picture, {float(x), text.y, 1, text.height}, lit) > 0) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        EXPECT_GT(last - first, text.width * 0.6f) << "the whole name on one line";
        EXPECT_GT(countIn(picture, text, lit), int(600 * c.scale * c.scale));
    }
}

// The name typed in the menu is written on the wolf's tag: dark letters on the yellow bar. With
// no name there is no tag: neither bar nor letters where it would be.
TEST(LevelPixels, TheNameTagShowsThePlayersNameAndIsGoneWithoutOne) {
    for (const std::string name : {"Ada", ""}) {
        SCOPED_TRACE("name \"" + name + "\"");
        Start level("http://127.0.0.1:9", "Wolf");
        level.game->prefs().setString("PlayerName", name);
        for (int i = 0; i < 3; ++i) {
            level.game->step();
        }
        SceneObject* tag = level.game->world().findObject("Wolf/NameTag");
        ASSERT_NE(tag, nullptr);
        Rect r;
        ASSERT_TRUE(tag->getComponent<NameTag>()->screenRect(r));
        const RgbaImage& picture =
            level.draw(name.empty() ? "wolf-no-name-tag.png" : "wolf-name-tag.png");
        auto yellow = [](Pixel p) { return p[0] > 120 && p[0] > p[2] + 60 && p[1] > p[2] + 30; };
        auto dark = [](Pixel p) { return std::max({p[0], p[1], p[2]}) < 90; };
        if (name.empty()) {
            EXPECT_EQ(countIn(picture, r, yellow), 0) << "a blank tag";
            continue;
        }
        // The bar itself, and the letters on it.
        EXPECT_GT(countIn(picture, r, yellow), int(r.width * r.height * 0.3f));
        EXPECT_GT(countIn(picture, r, dark), int(r.width * r.height * 0.05f));
    }
}

} // namespace
} // namespace wb::test
