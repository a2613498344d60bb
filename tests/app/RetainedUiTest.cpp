// The retained UI of the shipped scenes: what each element says, and where it lands on screen.
#include "app/GameComponents.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextField.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb::test {
namespace {

// Loads the shipped start and menu scenes into a test world and checks their labels, faces and
// screen rectangles, then feeds the loader broken text values. The ShippedScene fixture owns the
// world, the component registry, the resources and the loader, and SetUp joins them before a test
// calls load. After that, object finds an element by its path and rectOf computes its rectangle
// for a given screen size. The two rectangle helpers judge those results, with shared edges
// counting as inside and not as overlap.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons let neighbours share an edge: spans 0..10 and 10..20 do not overlap, since 10
// < 10 is false.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Member order matters: resources is built with the log of tw, and loader with registry and
// resources, so each must be declared after what it uses.
struct ShippedScene : ::testing::Test {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    const Vector2 screen{1080, 1920};

    // The component types are registered and the world gets its resources and scene source here,
    // before a test's first load.
    void SetUp() override {
        registerGameComponents(registry);
        tw.world.services().setResources(&resources);
        tw.world.setSceneSource(loader.source());
    }
    // A failed ASSERT returns from this helper only; the calling test carries on after it.
    void load(const char* name) {
        std::string error;
        ASSERT_TRUE(tw.world.loadSceneNow(name, error)) << error;
    }
    SceneObject& object(const std::string& path) {
        SceneObject* o = tw.world.findObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The size is a parameter, so one loaded scene can be measured for several screens without
    // loading it again.
    Rect rectOf(const std::string& path, Vector2 size) {
        return object(path).getComponent<UiRect>()->screenRect(size);
    }

    // Every control is labelled, has a face, sits inside `container` and overlaps no other.
    void expectLabelledControls(const std::vector<std::pair<std::string, std::string>>& controls,
                                const Rect& container) {
        // Each rectangle is compared with those placed before it, so every pair is tested once:
        // four controls make six comparisons.
        std::vector<Rect> placed;
        for (const auto& [path, label] : controls) {
            SCOPED_TRACE(path);
            SceneObject& o = object(path);
            ASSERT_NE(o.getComponent<UiText>(), nullptr);
            EXPECT_EQ(o.getComponent<UiText>()->text, label);
            EXPECT_NE(o.getComponent<UiImage>(), nullptr);
            const Rect r = rectOf(path, screen);
            EXPECT_TRUE(inside(r, container));
            for (const Rect& other : placed) {
                EXPECT_FALSE(overlap(r, other));
            }
            placed.push_back(r);
        }
    }
};

TEST_F(ShippedScene, ConsentPanelAsksItsQuestionAboveFourLabelledButtons) {
    load("Start");
    const Rect panel = rectOf("GDPRPanel", screen);
    EXPECT_TRUE(inside(panel, {0, 0, screen.x, screen.y}));
    expectLabelledControls({{"GDPRPanel/Yes", "Yes, personalise"},
                            {"GDPRPanel/No", "No, thank you"},
                            {"GDPRPanel/Later", "Not now — quit"},
                            {"GDPRPanel/Privacy", "Privacy policy"}},
                           panel);
    for (const char* name : {"Yes", "No", "Later", "Privacy"}) {
        EXPECT_NE(object(std::string("GDPRPanel/") + name).getComponent<UiButton>(), nullptr);
    }
    const Rect question = rectOf("GDPRPanel/Question", screen);
    EXPECT_TRUE(inside(question, panel));
    // Screen y grows downwards, so the question's bottom edge has to lie strictly above the top
    // edge of the first answer.
    EXPECT_LT(question.y + question.height, rectOf("GDPRPanel/Yes", screen).y)
        << "the question comes before the answers";
    EXPECT_NE(object("GDPRPanel/Question").getComponent<UiText>()->text.find('?'),
              std::string::npos);
}

TEST_F(ShippedScene, MenuOffersBothBeastsAndANameField) {
    load("Menu");
    expectLabelledControls({{"Menu/Wolf", "Play the wolf"},
                            {"Menu/Ape", "Play the ape beast"},
                            {"Menu/Name", "Your name"}},
                           {0, 0, screen.x, screen.y});
    EXPECT_NE(object("Menu/Name").getComponent<UiTextField>(), nullptr);
    // The ape's button on the left and the name field on the right are as far from their edges
    // (the field stood 20 px from the right against the button's 60 px on the left).
    for (Vector2 size : {screen, Vector2{412, 915}, Vector2{915, 412}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        const Rect ape = rectOf("Menu/Ape", size);
        const Rect name = rectOf("Menu/Name", size);
        EXPECT_NEAR(ape.x, size.x - (name.x + name.width), 1.0f);
        EXPECT_NEAR(ape.height, name.height, 1.0f);
    }
}

// The consent panel fits a room of 1080 x 1040 reference pixels to the screen: a portrait screen's
// width decides, as for the whole reference screen, while a landscape screen's height lets it
// stay as large as on a portrait phone instead of shrinking to a portrait screen's height.
TEST_F(ShippedScene, ElementsKeepTheirPlaceOnScreensOfOtherSizes) {
    load("Start");
    struct Case {
        Vector2 size;
        float scale;
    } cases[] = {{{1080, 1920}, 1.0f}, {{540, 960}, 0.5f}, {{1920, 1080}, 1080.0f / 1040.0f}};
    const Rect reference = rectOf("GDPRPanel/Privacy", screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        const Rect r = rectOf("GDPRPanel/Privacy", c.size);
        // Measured from the screen centre, everything shrinks or grows by one factor.
        EXPECT_NEAR(r.x - c.size.x * 0.5f, (reference.x - 540.0f) * c.scale, 1e-3f);
        EXPECT_NEAR(r.y - c.size.y * 0.5f, (reference.y - 960.0f) * c.scale, 1e-3f);
        EXPECT_NEAR(r.width, reference.width * c.scale, 1e-3f);
        EXPECT_NEAR(r.height, reference.height * c.scale, 1e-3f);
    }
}

// The browser test's phone, 412 x 915 CSS pixels at a device pixel ratio of 2.625 (1082 x 2402
// pixels), upright and sideways: every answer of the consent panel is a target of at least 44 x
// 44 CSS pixels, inside the screen, clear of the others and of the flag and its label at the
// top (the start screen's GUI at scale 2: flag (20, 20, 160, 120), label (190, 20, 800, 120)).
// Sideways the panel used to shrink to a portrait screen's height: "No" was 86 x 24.
TEST_F(ShippedScene, ConsentAnswersAreFingerSizedUprightAndSideways) {
    load("Start");
    const float cssPixel = 2.625f;
    const Rect top{20, 20, 970, 120};
    for (Vector2 size : {Vector2{1082, 2402}, Vector2{2402, 1082}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        std::vector<Rect> answers;
        for (const char* name : {"Yes", "No", "Later", "Privacy"}) {
            SCOPED_TRACE(name);
            const Rect r = rectOf(std::string("GDPRPanel/") + name, size);
            EXPECT_GE(r.width / cssPixel, 44.0f);
            EXPECT_GE(r.height / cssPixel, 44.0f);
            EXPECT_TRUE(inside(r, {0, 0, size.x, size.y}));
            for (const Rect& other : answers) {
                EXPECT_FALSE(overlap(r, other));
            }
            answers.push_back(r);
        }
        EXPECT_FALSE(overlap(rectOf("GDPRPanel", size), top)) << "the panel covers the label";
        EXPECT_LE(top.xMax(), size.x) << "the label is cut at the screen's edge";
    }
}

TEST_F(ShippedScene, BadTextValuesAreRefusedWithTheirField) {
    struct Case {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"({"alignment": "Centre"})",
         R"(field "UiText.alignment": expected an alignment such as "MiddleCenter")"},
        {R"({"color": [1, 1, 2, 1]})", R"(field "UiText.color": expected [r, g, b, a], each 0..1)"},
    };
    for (const Case& c : cases) {
        // The bad fields are wrapped in a whole scene with one object, because the expected error
        // names the source, the object and then the field. The closing text ends the component,
        // its list, the object, the object list and the document, in that order.
        std::string text =
            std::string(R"({"objects": [{"name": "Label", "components": [{"type": "UiText", )"
                        R"("fields": )") +
            c.fields + "}]}]}";
        std::string error;
        EXPECT_FALSE(loader.prepareText(text, "Ui.json", error));
        EXPECT_EQ(error, std::string(R"(Ui.json: object "Label", )") + c.message);
    }
}

} // namespace
} // namespace wb::test
