// The 3D scene through the real renderer: meshes land where the camera projects them and hide
// what lies behind them; the wolf walks across the picture; its flashlight lights the ground
// in front of it.
#include "RenderFixture.h"

#include "creature/animSpeed.h"
#include "engine/camera/FollowCamera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/ModelAsset.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/ClipPlayer.h"
#include "platform/components/LightSource.h"
#include "platform/components/Model.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <functional>
#include <map>

namespace wb::test {
namespace {

using Px = std::array<std::uint8_t, 4>;

bool near(Px got, Px want, int tolerance = 12) {
    for (int k = 0; k < 3; ++k) {
        if (std::abs(int(got[k]) - int(want[k])) > tolerance) {
            return false;
        }
    }
    return true;
}

std::string show(Px p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
           ")";
}

struct SceneRender : RenderFixture {
    // A camera at the origin looking along +Z with a 90 degree vertical field, and a blue sky.
    Camera& camera() {
        Camera& cam = tw.object("Camera").addComponent<Camera>();
        cam.fieldOfView = 90;
        cam.background = {0, 0, 1, 1};
        return cam;
    }
    // An unlit unit box of one colour, so its pixels are exactly that colour.
    SceneObject& box(const char* name, Vector3 at, LinearColor colour, float size = 1) {
        SceneObject& o = tw.object(name);
        o.transform().setLocalPosition(at);
        o.transform().setLocalScale({size, size, size});
        Model& m = o.addComponent<Model>();
        m.model = "models/Box";
        m.tint = colour;
        m.lit = false;
        return o;
    }
};

// Independent of the renderer's matrices: with a 90 degree vertical field a point (x, y, z)
// in front of the camera lands x / z of half the picture's height right of the centre.
TEST_F(SceneRender, BoxesLandAtTheirProjectedPixelsAndTheNearerHidesTheFarther) {
    tw.world.services().screenState().resize(400, 600);
    tw.scene("Boxes", [&](World&) {
        camera();
        box("Red", {2, 1, 10}, {1, 0, 0, 1});
        // Drawn first, so only the depth test keeps it in front of the big box behind it.
        box("NearYellow", {-1, -0.6f, 10}, {1, 1, 0, 1}, 0.5f);
        box("FarGreen", {-3, -2, 30}, {0, 1, 0, 1}, 6);
    });
    draw();
    keep("");
    // Unlit: the channels the tint keeps of the box's own colour, #a67c52 in sRGB.
    const Px red{166, 0, 0, 255};
    const Px yellow{166, 124, 0, 255};
    const Px green{0, 124, 0, 255};
    const Px sky{0, 0, 255, 255};
    auto at = [&](Vector3 p) {
        const float half = picture.height / 2.0f;
        return std::make_pair(int(picture.width / 2.0f + p.x / p.z * half),
                              int(half - p.y / p.z * half));
    };
    struct Case {
        Vector3 point;
        Px colour;
    } cases[] = {
        {{2, 1, 10}, red},            // the red box's centre
        {{-1, -0.6f, 9.75f}, yellow}, // the yellow box's front, over the green one
        {{-0.5f, 0.5f, 27}, green},   // the green box beside the yellow one
        {{2, 1.8f, 10}, sky},         // just above the red box
        {{4, 3, 10}, sky},
    };
    for (const Case& c : cases) {
        auto [x, y] = at(c.point);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < picture.width && y < picture.height);
        EXPECT_TRUE(near(picture.at(x, y), c.colour))
            << "at (" << x << ", " << y << ") " << show(picture.at(x, y));
    }
    // The red box's right edge: its front face ends at x = 2.5, z = 9.5.
    auto in = at({2.45f, 1, 9.5f});
    auto out = at({2.55f, 1, 9.5f});
    EXPECT_TRUE(near(picture.at(in.first, in.second), red))
        << show(picture.at(in.first, in.second));
    EXPECT_TRUE(near(picture.at(out.first, out.second), sky));
}

// What lies wholly outside the view is not drawn at all; what reaches into it from outside is,
// though its centre lies outside: a long box (a fence) beside the view with one end in it, and a
// box whose centre is right of the view's edge while its near side is in it.
TEST_F(SceneRender, ModelsWhollyOutsideTheViewAreLeftOutAndThoseReachingIntoItDrawn) {
    tw.world.services().screenState().resize(400, 400);
    tw.scene("Around", [&](World&) {
        camera().farClip = 100;
        box("Ahead", {0, 0, 10}, {1, 0, 0, 1});
        box("Behind", {0, 0, -5}, {1, 0, 0, 1});
        box("FarLeft", {-50, 0, 10}, {1, 0, 0, 1});
        box("Below", {0, -30, 10}, {1, 0, 0, 1});
        box("BeyondTheFarClip", {0, 0, 102}, {1, 0, 0, 1}, 2);
        // 1 by 1 by 60 along Z, from z = -30 to 30 at x = -20: only its far end is in view.
        box("Fence", {-20, 0, 0}, {0, 1, 0, 1}).transform().setLocalScale({1, 1, 60});
        // From x = 9.5 to 11.5: its centre's x / z is 1.05, past the right edge at 1.
        box("AtTheEdge", {10.5f, 0, 10}, {1, 1, 0, 1}, 2);
    });
    draw();
    keep("");
    const ScenePass::FrameStats& drawn = renderer->scenePass().lastFrame();
    EXPECT_EQ(drawn.models, 3);
    EXPECT_EQ(drawn.culled, 4);
    EXPECT_EQ(drawn.drawCalls, 3);
    auto at = [&](Vector3 p) {
        const float half = picture.height / 2.0f;
        return picture.at(int(picture.width / 2.0f + p.x / p.z * half),
                          int(half - p.y / p.z * half));
    };
    EXPECT_TRUE(near(at({0, 0, 9.5f}), {166, 0, 0, 255})) << show(at({0, 0, 9.5f}));
    EXPECT_TRUE(near(at({-19.5f, 0, 28}), {0, 124, 0, 255})) << show(at({-19.5f, 0, 28}));
    EXPECT_TRUE(near(at({9.5f, 0, 10.5f}), {166, 124, 0, 255})) << show(at({9.5f, 0, 10.5f}));
}

// A closed model shows the faces turned towards the eye, mirrored or not: a box seen from above
// shows its top in the sun. Drawn from the wrong side, its far faces would show instead, their
// undersides turned to the eye and lit as such: the top's place would show the back face, dark.
TEST_F(SceneRender, AClosedBoxShowsItsNearFacesMirroredOrNot) {
    tw.world.services().screenState().resize(400, 400);
    tw.scene("Sunlit", [&](World&) {
        camera();
        SceneObject& sun = tw.object("Sun");
        sun.transform().setLocalEulerAngles({90, 0, 0}); // shining straight down
        sun.addComponent<LightSource>().kind = LightKind::Directional;
        box("Box", {-1.5f, -1.5f, 5}, {1, 1, 1, 1}).getComponent<Model>()->lit = true;
        box("Mirrored", {1.5f, -1.5f, 5}, {1, 1, 1, 1}).getComponent<Model>()->lit = true;
        tw.world.findObject("Mirrored")->transform().setLocalScale({-1, 1, 1});
    });
    draw();
    keep("");
    auto at = [&](Vector3 p) {
        const float half = picture.height / 2.0f;
        return picture.at(int(picture.width / 2.0f + p.x / p.z * half),
                          int(half - p.y / p.z * half));
    };
    for (float x : {-1.5f, 1.5f}) {
        SCOPED_TRACE(x < 0 ? "the box" : "the mirrored box");
        const float top = luminance(at({x, -1, 5}));         // its top face's middle
        const float front = luminance(at({x, -1.5f, 4.5f})); // its front face's, in the shade
        EXPECT_GT(top, 2 * front) << "top " << top << ", front " << front;
        EXPECT_GT(front, 10) << "the box is not there";
    }
}

// What a model's texture holds is sRGB colour: the picture shows a texel as it is stored (through
// the model's colour), and a pattern too fine for the pixels averages as light does, in linear
// values (black and white make 188, not 128). Decoding twice or not at all shows as far darker
// or brighter mid-tones; on desktop OpenGL and on OpenGL ES alike.
struct TexturedBox : SceneRender {
    // The packaged assets, and the test's own textures under "test/".
    struct Store : ResourceStore {
        ResourceStore* assets = nullptr;
        std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
        std::shared_ptr<const Asset> loadAsset(std::string_view path) override {
            auto it = textures.find(path);
            return it != textures.end() ? it->second : assets->loadAsset(path);
        }
    } store;

    void SetUp() override {
        SceneRender::SetUp();
        store.assets = &resources;
        tw.world.services().setResources(&store);
    }
    void add(const std::string& name, int size, const std::function<Px(int, int)>& texel) {
        auto t = std::make_shared<Texture2D>();
        t->width = t->height = size;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Px p = texel(x, y);
                t->rgba.insert(t->rgba.end(), p.begin(), p.end());
            }
        }
        store.textures["test/" + name] = std::move(t);
    }
};

TEST_F(TexturedBox, ShowsItsTexelsInTheirOwnColoursAndAveragesFinePatternsInLinearLight) {
    tw.world.services().screenState().resize(300, 300);
    add("grey", 1, [](int, int) { return Px{128, 128, 128, 255}; });
    add("orange", 1, [](int, int) { return Px{230, 120, 40, 255}; });
    add("navy", 1, [](int, int) { return Px{20, 50, 110, 255}; });
    add("checker", 64, [](int x, int y) {
        const std::uint8_t v = (x + y) % 2 ? 255 : 0;
        return Px{v, v, v, 255};
    });
    const LinearColor base = resources.load<ModelAsset>("models/Box")->parts.at(0).baseColor;
    struct Case {
        const char* texture;
        float size; // of the box, 10 in front of the camera
        Px texel;   // what the picture's pixel averages to in the texture
    } cases[] = {
        {"grey", 4, {128, 128, 128, 255}},
        {"orange", 4, {230, 120, 40, 255}},
        {"navy", 4, {20, 50, 110, 255}},
        // 64 texels across some 16 pixels: every pixel mixes black and white.
        {"checker", 1, {188, 188, 188, 255}},
    };
    for (bool gles : {false, true}) {
        GlContextOptions options;
        options.gles = gles;
        std::string error;
        renderer = Renderer::create(options, error);
        ASSERT_TRUE(renderer) << error;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.texture) + (gles ? " on OpenGL ES" : ""));
            tw.scene("Textured", [&](World&) {
                camera();
                // White through the box's own colour: the texel's colour stays.
                box("Box", {0, 0, 10}, {1 / base.r, 1 / base.g, 1 / base.b, 1}, c.size)
                    .getComponent<Model>()
                    ->texture = std::string("test/") + c.texture;
            });
            draw();
            keep(std::string("-") + c.texture + (gles ? "-es" : ""));
            const Px got = picture.at(150, 150);
            EXPECT_TRUE(near(got, c.texel, 3)) << show(got) << ", not " << show(c.texel);
        }
    }
}

// The wolf's pixels: where the picture differs with and without the wolf's model.
struct WolfPixels {
    long count = 0;
    double x = 0;
    double y = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // the pixels' bounds
};

struct WolfLevel : RenderFixture {
    WolfPixels wolfPixels() {
        Model* model = tw.world.findObject("Wolf")->getComponent<Model>();
        RgbaImage with = draw();
        model->setEnabled(false);
        RgbaImage without = draw();
        model->setEnabled(true);
        picture = with;
        WolfPixels w;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                if (!near(with.at(x, y), without.at(x, y), 2)) {
                    ++w.count;
                    w.x += x;
                    w.y += y;
                    w.left = std::min(w.left, x);
                    w.right = std::max(w.right, x);
                    w.top = std::min(w.top, y);
                    w.bottom = std::max(w.bottom, y);
                }
            }
        }
        if (w.count) {
            w.x /= w.count;
            w.y /= w.count;
        }
        return w;
    }
};

TEST_F(WolfLevel, TheWolfsPixelsMoveWhileItWalks) {
    tw.world.services().screenState().resize(540, 960);
    loadScene("Wolf");
    // A fixed camera, so that the walk shows as movement across the picture.
    tw.world.findObject("MainCamera")->getComponent<FollowCamera>()->setEnabled(false);
    tw.step();
    const WolfPixels before = wolfPixels();
    keep("-before");
    tw.input().at(tw.world.services().clock().frameCount() + 1,
                  ScriptedInput::Change::axis("Vertical", 1));
    tw.steps(60);
    const WolfPixels after = wolfPixels();
    keep("-after");
    ASSERT_GT(before.count, 500) << "the wolf is not in the picture";
    ASSERT_GT(after.count, 100);
    // Walking away from the camera: up the picture, and smaller.
    EXPECT_LT(after.y, before.y - 20);
    EXPECT_LT(after.count, before.count);
}

// The ape's right arm is skinned to its shoulder and elbow: in the punch the arm's pixels leave
// the place by the knee where the hand hangs at rest and appear ahead of the shoulder, where the
// arm now points.
TEST_F(RenderFixture, ASkinnedArmsPixelsMoveWhereItsShoulderTurns) {
    tw.world.services().screenState().resize(480, 480);
    loadScene("ApePoses");
    SceneObject* ape = tw.world.findObject("Ape");
    auto* machine = ape->getComponent<AnimationStateMachine>();
    // Seen from its right side, so the arm held out in front is clear of the body.
    Transform& camera = tw.world.findObject("MainCamera")->transform();
    camera.setLocalPosition({4, 1.0f, 0.4f});
    camera.setLocalEulerAngles({0, -90, 0});
    // The ape's pixels: where the picture differs from one drawn without it.
    auto apeAt = [&] {
        RgbaImage with = draw();
        ape->getComponent<Model>()->setEnabled(false);
        RgbaImage without = draw();
        ape->getComponent<Model>()->setEnabled(true);
        picture = with;
        return [with, without](std::pair<int, int> at) {
            int n = 0;
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx = -3; dx <= 3; ++dx) {
                    n += !near(with.at(at.first + dx, at.second + dy),
                               without.at(at.first + dx, at.second + dy), 2);
                }
            }
            return n > 40; // most of the 49 pixels
        };
    };
    tw.steps(2);
    auto rest = apeAt();
    keep("-rest");
    // Projected once the picture's size is known.
    const auto hand = project({0.42f, 0.32f, 0.15f});
    const auto ahead = project({0.4f, 1.15f, 0.75f});
    ASSERT_TRUE(hand && ahead);
    EXPECT_TRUE(rest(*hand)) << "the hand hangs by the knee";
    EXPECT_FALSE(rest(*ahead)) << "nothing ahead of the shoulder";
    tw.input().tapPointer(0); // the punch
    tw.steps(15);             // 0.25 s in: the arm is straight out
    ASSERT_EQ(machine->stateName(), "punch");
    auto punch = apeAt();
    keep("-punch");
    EXPECT_FALSE(punch(*hand)) << "the hand has left the knee";
    EXPECT_TRUE(punch(*ahead)) << "the arm points ahead";
}

// The banner's cloth sways with its clip player; at animSpeed's 0.2 a fifth of a second of play
// moves it about a fifth as much as at its authored speed.
TEST_F(RenderFixture, TheBannerSwaysSlowerAtAFifthOfItsSpeed) {
    tw.world.services().screenState().resize(240, 240);
    auto changedPixels = [&](float s) {
        tw.scene("Banner", [&](World& w) {
            SceneObject& sun = w.createObject("Sun");
            sun.transform().setLocalEulerAngles({50, -30, 0});
            sun.addComponent<LightSource>().kind = LightKind::Directional;
            SceneObject& banner = w.createObject("Banner");
            banner.addComponent<Model>().model = "models/Banner";
            banner.addComponent<ClipPlayer>().clips = {{"sway", 2.0f, 1.0f}};
            auto& speed = banner.addComponent<animSpeed>();
            speed.clipName = "sway";
            speed.s = s;
            SceneObject& cam = w.createObject("Camera");
            cam.transform().setLocalPosition({0.7f, 2.6f, -3});
            cam.addComponent<Camera>();
        });
        tw.steps(3);
        RgbaImage before = draw();
        tw.steps(12);
        draw();
        long changed = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                changed += !near(picture.at(x, y), before.at(x, y), 8);
            }
        }
        keep(s < 1 ? "-slow" : "-authored");
        return changed;
    };
    const long authored = changedPixels(1.0f);
    const long slowed = changedPixels(0.2f);
    ASSERT_GT(authored, 200) << "the cloth moves at its authored speed";
    EXPECT_GT(slowed, 0) << "and still moves when slowed";
    EXPECT_LT(slowed * 2.5, authored) << slowed << " of " << authored << " pixels";
}

TEST_F(WolfLevel, TheFlashlightLightsTheGroundInFrontOfTheWolf) {
    tw.world.services().screenState().resize(540, 960);
    loadScene("Wolf");
    tw.steps(2);
    SceneObject* wolf = tw.world.findObject("Wolf");
    // Four metres ahead and a little aside, so that the wolf's head does not hide it.
    const Vector3 ahead = wolf->transform().position() + wolf->transform().forward() * 4.0f +
                          wolf->transform().right() * 1.2f;
    const Vector3 beside = wolf->transform().position() + wolf->transform().right() * 12.0f +
                           wolf->transform().forward() * 4.0f;
    // The level is in daylight: the flashlight starts off, and F switches it on.
    LightSource* light = tw.world.findObject("Wolf/Flashlight")->getComponent<LightSource>();
    ASSERT_FALSE(light->enabled());
    tw.input().at(tw.world.services().clock().frameCount() + 1,
                  ScriptedInput::Change::tap(Key::KeyF));
    tw.step();
    ASSERT_TRUE(light->enabled());
    draw();
    keep("-on");
    auto a = project(ahead);
    auto b = project(beside);
    ASSERT_TRUE(a && b);
    const float onAhead = meanLuminance(a->first, a->second, 3);
    const float onBeside = meanLuminance(b->first, b->second, 3);

    tw.input().at(tw.world.services().clock().frameCount() + 1,
                  ScriptedInput::Change::tap(Key::KeyF));
    tw.step();
    ASSERT_FALSE(light->enabled());
    draw();
    keep("-off");
    const float offAhead = meanLuminance(a->first, a->second, 3);
    const float offBeside = meanLuminance(b->first, b->second, 3);
    EXPECT_GT(onAhead, offAhead + 30.0f) << onAhead << " lit, " << offAhead << " dark";
    // Outside the cone nothing changes.
    EXPECT_NEAR(onBeside, offBeside, 1.0f);
}

// A box right behind the wolf: the camera rises over it and looks down, so the wolf shows
// whole, clear of the picture's edges, rather than its back filling the screen or the box
// hiding it.
TEST_F(WolfLevel, ABoxBehindTheWolfRaisesTheCameraToShowItWhole) {
    tw.world.services().screenState().resize(540, 960);
    loadScene("Wolf");
    SceneObject* wolf = tw.world.findObject("Wolf");
    SceneObject* box = tw.world.findObject("Box2"); // a 2 m box at (8, 1, 25)
    ASSERT_TRUE(wolf && box);
    wolf->transform().setLocalPosition({8, 0, 26.6f}); // its back against the box
    tw.steps(60);
    auto* camera = tw.world.findObject("MainCamera")->getComponent<FollowCamera>();
    const Vector3 at = camera->transform().position();
    EXPECT_GT(at.y, 4.0f) << "risen over the box";
    EXPECT_GT(camera->reach(), 3.0f);
    const WolfPixels w = wolfPixels();
    keep("");
    EXPECT_GT(w.count, 1500) << "the wolf in sight";
    EXPECT_GT(w.left, 20);
    EXPECT_LT(w.right, 540 - 20);
    EXPECT_GT(w.top, 20);
    EXPECT_LT(w.bottom, 960 - 20);
}

// Walking north at x = 16 past the tree at (14.95, 117.3): the canopy never hides the wolf.
TEST_F(WolfLevel, WalkingPastATreeTheCanopyNeverHidesTheWolf) {
    tw.world.services().screenState().resize(270, 480);
    loadScene("Wolf");
    SceneObject* wolf = tw.world.findObject("Wolf");
    ASSERT_TRUE(wolf);
    wolf->transform().setLocalPosition({16, 0, 106});
    tw.step();
    tw.input().at(tw.world.services().clock().frameCount() + 1,
                  ScriptedInput::Change::hold(Key::ArrowUp));
    tw.input().at(tw.world.services().clock().frameCount() + 1,
                  ScriptedInput::Change::axis("Vertical", 1));
    long fewest = 1L << 30;
    int fewestAt = -1;
    for (int frame = 0; frame < 200; frame += 10) {
        tw.steps(10);
        const WolfPixels w = wolfPixels();
        if (w.count < fewest) {
            fewest = w.count;
            fewestAt = frame;
        }
    }
    EXPECT_GT(wolf->transform().position().z, 125.0f) << "walked past the tree";
    EXPECT_GT(fewest, 300) << "the fewest of the wolf's pixels, at frame " << fewestAt;
}

// Phones have OpenGL ES 3.0: the same passes and shaders draw the same picture there.
TEST_F(WolfLevel, OpenGlEsDrawsTheSamePicture) {
    tw.world.services().screenState().resize(270, 480);
    loadScene("Wolf");
    tw.steps(2);
    const RgbaImage desktop = draw();
    renderer.reset();
    GlContextOptions es;
    es.gles = true;
    std::string error;
    renderer = Renderer::create(es, error);
    ASSERT_TRUE(renderer) << error;
    ASSERT_TRUE(renderer->context().isGles());
    const RgbaImage& phone = draw();
    keep("-es");
    ASSERT_EQ(phone.pixels.size(), desktop.pixels.size());
    long off = 0;
    for (std::size_t i = 0; i < phone.pixels.size(); ++i) {
        off += std::abs(int(phone.pixels[i]) - int(desktop.pixels[i])) > 8;
    }
    EXPECT_LT(off, long(phone.pixels.size() / 1000)) << "channels differing by more than 8";
}

TEST_F(RenderFixture, AMissingModelFailsTheSceneLoadNamingIt) {
    std::string error;
    EXPECT_FALSE(loader.prepareText(
        R"({"objects": [{"name": "Rock", "components": [
            {"type": "Model", "fields": {"model": "models/NoSuchRock"}}]}]})",
        "Rocks.json", error));
    EXPECT_NE(error.find("no model \"models/NoSuchRock\""), std::string::npos) << error;
}

} // namespace
} // namespace wb::test
