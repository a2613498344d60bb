// The start-up screen's country display through a real start-up scene: screen controller,
// country table and detection, loading indicator and display, with the recording GUI and
// on-screen keyboard and the real asset folder. Detection is driven by a saved code in the
// world's preference store, by the player's typing, or by a scripted geolocation service.

#include "region/DisplayCountry.h"

#include "engine/gui/RecordingGui.h"
#include "engine/gui/RecordingKeyboard.h"
#include "engine/resources/DirectoryResources.h"
#include "platform/services/PrefStore.h"
#include "platform/services/WebClient.h"
#include "region/CountryData.h"
#include "region/CountryDetection.h"
#include "screen_gui/LoadingIndicator.h"
#include "screen_gui/ScreenCtrl.h"
#include "screen_gui/SingleGUIStyle.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wb {
namespace {

using test::TestWorld;

constexpr const char* kGermanyAnswer =
    R"({"geo_status":200,"geo_countryCode":"DE","geo_latitude":"52.5196",)"
    R"("geo_longitude":"13.4069","geo_currencyCode":"EUR"})";

// A geolocation service the test answers by hand.
class ScriptedWeb : public WebClient {
public:
    class Request : public WebRequest {
    public:
        bool isDone() const override { return finished; }
        const std::string& error() const override { return failure; }
        const std::string& text() const override { return body; }
        bool finished = false;
        std::string failure;
        std::string body;
    };

    std::shared_ptr<WebRequest> get(std::string_view url) override {
        urls.emplace_back(url);
        requests.push_back(std::make_shared<Request>());
        return requests.back();
    }
    void answerAll(const std::string& body) {
        for (auto& r : requests) {
            r->finished = true;
            r->body = body;
        }
    }
    void failAll(const std::string& error) {
        for (auto& r : requests) {
            r->finished = true;
            r->failure = error;
        }
    }

    std::vector<std::string> urls;
    std::vector<std::shared_ptr<Request>> requests;
};

// Sits after the display and notes, in every GUI event, what the manual entry holds then; it
// may also act there (`during`), between the display's turn in one event and the next.
class EntryProbe : public Component {
public:
    void onGui() override {
        const GuiEventType type = runtime().gui().eventType();
        seen.emplace_back(type, display->enteredCode());
        if (during) {
            during(type);
        }
    }
    DisplayCountry* display = nullptr;
    std::vector<std::pair<GuiEventType, std::string>> seen;
    std::function<void(GuiEventType)> during;
};

// One start of the game on a 1080 x 1920 screen.
class StartScreen {
public:
    struct Setup {
        float dpi = 420.0f;           // level 1: scale 2, "200percent/"
        std::string savedCode = {};   // saved under "CountryCode" before the start, when set
        bool onScreenKeyboard = true; // false: a device without one (typing reaches the field)
        bool autoStart = false;       // the detection also starts a run of its own
        std::string labelStyleName = "LabelStyle";
    };

    StartScreen() : StartScreen(Setup()) {}
    explicit StartScreen(const Setup& setup)
        : resources(WB_ASSET_DIR, tw.world.services().engineLog()),
          gui(tw.world.services().screenState()) {
        World& w = tw.world;
        w.services().screenState().set(1080, 1920, setup.dpi);
        w.services().setWeb(&web);
        w.services().setResources(&resources);
        w.services().setGui(&gui);
        if (setup.onScreenKeyboard) {
            w.services().setKeyboard(&keyboard);
        }
        if (!setup.savedCode.empty()) {
            w.services().prefs().setString("CountryCode", setup.savedCode);
        }
        // The scene holders are the 100 % ones; the display swaps in its level's variants.
        auto sceneStyle = std::make_shared<SingleGUIStyle>();
        sceneStyle->name = setup.labelStyleName;
        auto fieldStyle = SingleGUIStyle::load(resources, "100percent/InputFieldStyle");

        tw.scene("Start", [&](World& world) {
            world.createObject("Screen").addComponent<ScreenCtrl>();
            SceneObject& country = world.createObject("Country");
            country.addComponent<CountryData>();
            detection = &country.addComponent<CountryDetection>();
            detection->saveCountryCode = true;
            detection->autoStart = setup.autoStart;
            indicator = &world.createObject("Spinner").addComponent<LoadingIndicator>();
            indicator->loadingIndicatorTex =
                resources.load<Texture2D>("100percent/loading_indicator");
            display = &world.createObject("Display").addComponent<DisplayCountry>();
            display->countryDetection = detection->ref<CountryDetection>();
            display->loadingIndicator = indicator->ref<LoadingIndicator>();
            display->labelStyle = sceneStyle;
            display->inputfieldStyle = fieldStyle;
            display->vignette = resources.load<Texture2D>("Vignette");
            probe = &world.createObject("Probe").addComponent<EntryProbe>();
            probe->display = display;
        });
    }

    float sf() { return ScreenCtrl::instance(tw.world.services())->ScaleFactor(); }
    // The flag's centre, tapped in pointer space (origin bottom-left, y up).
    void tapFlag() { gui.queuePointerTap(38.0f * sf(), 1920.0f - 31.0f * sf()); }
    // Steps until the detection is done; false when it never is.
    bool stepUntilDone(int maxFrames = 120) {
        for (int i = 0; i < maxFrames && !detection->done; ++i) {
            tw.step();
        }
        return detection->done;
    }

    std::vector<const GuiDraw*> drawsOf(std::span<const GuiDraw> draws, GuiDrawKind kind) const {
        std::vector<const GuiDraw*> found;
        for (const GuiDraw& d : draws) {
            if (d.kind == kind) {
                found.push_back(&d);
            }
        }
        return found;
    }
    std::vector<std::string> repaintLabels() const {
        std::vector<std::string> texts;
        for (const GuiDraw* d : drawsOf(gui.repaintDraws(), GuiDrawKind::Label)) {
            texts.push_back(d->text);
        }
        return texts;
    }
    bool drewTexture(std::span<const GuiDraw> draws, const Texture2D* texture) const {
        for (const GuiDraw* d : drawsOf(draws, GuiDrawKind::Texture)) {
            if (d->texture == texture) {
                return true;
            }
        }
        return false;
    }
    // Where the spinner was drawn in the last repaint: the centre of its four corners.
    Vector2 spinnerCentre() const {
        for (const GuiDraw* d : drawsOf(gui.repaintDraws(), GuiDrawKind::Texture)) {
            if (d->texture == indicator->loadingIndicatorTex.get()) {
                Vector2 sum;
                for (const Vector2& c : d->corners) {
                    sum = sum + c;
                }
                return sum * 0.25f;
            }
        }
        ADD_FAILURE() << "no spinner drawn";
        return {};
    }

    ScriptedWeb web; // before the world: its requests live in the world's runs
    TestWorld tw;
    DirectoryResources resources;
    RecordingGui gui;
    RecordingKeyboard keyboard;
    CountryDetection* detection = nullptr;
    LoadingIndicator* indicator = nullptr;
    DisplayCountry* display = nullptr;
    EntryProbe* probe = nullptr;
};

void expectCorners(const GuiDraw& d, Vector2 topLeft, Vector2 bottomRight) {
    EXPECT_FLOAT_EQ(d.corners[0].x, topLeft.x);
    EXPECT_FLOAT_EQ(d.corners[0].y, topLeft.y);
    EXPECT_FLOAT_EQ(d.corners[2].x, bottomRight.x);
    EXPECT_FLOAT_EQ(d.corners[2].y, bottomRight.y);
}

TEST(DisplayCountryTest, TypicalStartShowsTheSpinnerThenTheFlagAndCountry) {
    StartScreen s({.dpi = 160.0f}); // scale 1, where every flag image exists
    // The creation step already showed the spinner and began the lookup.
    EXPECT_TRUE(s.indicator->on);
    ASSERT_EQ(s.web.urls.size(), 1u);
    EXPECT_FALSE(s.detection->done);

    s.tw.steps(3);
    auto repaint = s.gui.repaintDraws();
    ASSERT_FALSE(repaint.empty());
    // The vignette covers the screen, the spinner sits on the flag's centre, nothing else shows.
    ASSERT_TRUE(s.display->vignette);
    for (const GuiDraw* d : s.drawsOf(repaint, GuiDrawKind::Texture)) {
        if (d->texture == s.display->vignette.get()) {
            expectCorners(*d, {0, 0}, {1080, 1920});
        }
    }
    EXPECT_TRUE(s.drewTexture(repaint, s.display->vignette.get()));
    EXPECT_TRUE(s.drewTexture(repaint, s.indicator->loadingIndicatorTex.get()));
    Vector2 centre = s.spinnerCentre();
    EXPECT_NEAR(centre.x, 38.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 31.0f, 1e-3f);
    EXPECT_TRUE(s.repaintLabels().empty());
    EXPECT_TRUE(s.drawsOf(repaint, GuiDrawKind::Button).empty());

    s.web.answerAll(kGermanyAnswer);
    ASSERT_TRUE(s.stepUntilDone());
    EXPECT_TRUE(s.tw.logged("CountryDetection.Locate: Located! - DE, Germany, Europe"));
    // The first GUI event after the run ended hid the spinner and drew the result.
    EXPECT_FALSE(s.indicator->on);
    auto first = s.gui.draws(0);
    EXPECT_EQ(s.drawsOf(first, GuiDrawKind::Label).size(), 1u);
    EXPECT_FALSE(s.drewTexture(s.gui.repaintDraws(), s.indicator->loadingIndicatorTex.get()));

    repaint = s.gui.repaintDraws();
    auto labels = s.drawsOf(repaint, GuiDrawKind::Label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, "Germany, Europe");
    expectCorners(*labels[0], {71, 10}, {471, 52});
    // The density-matched style replaced the scene's holder.
    auto level = SingleGUIStyle::load(s.resources, "100percent/LabelStyle");
    ASSERT_TRUE(level);
    EXPECT_TRUE(labels[0]->styled);
    EXPECT_EQ(labels[0]->style, level->style);

    ASSERT_TRUE(s.detection->flagTexture);
    EXPECT_TRUE(s.drewTexture(repaint, s.detection->flagTexture.get()));
    for (const GuiDraw* d : s.drawsOf(repaint, GuiDrawKind::Texture)) {
        if (d->texture == s.detection->flagTexture.get()) {
            expectCorners(*d, {10, 10}, {66, 52});
        }
    }
    auto buttons = s.drawsOf(repaint, GuiDrawKind::Button);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_FALSE(buttons[0]->visible);
    expectCorners(*buttons[0], {10, 10}, {66, 52});
}

TEST(DisplayCountryTest, TextBesideTheFlagFollowsTheDetection) {
    struct Case {
        std::string name, continent, status, label;
    };
    const std::vector<Case> cases = {
        {"Germany", "Europe", "", "Germany, Europe"},
        {"Atlantis", "", "", "Atlantis, "},
        {"", "Europe", "Could not determine Location", "Could not determine Location"},
        {"France", "Europe", "", "France, Europe"},
    };
    StartScreen s({.savedCode = "FR"});
    ASSERT_TRUE(s.detection->done);
    s.tw.step();
    EXPECT_EQ(s.repaintLabels(), std::vector<std::string>{"France, Europe"});
    // The label follows every change of the detection's texts, not only its first one.
    for (const Case& c : cases) {
        s.detection->countryName = c.name;
        s.detection->continentName = c.continent;
        s.detection->statusMessage = c.status;
        s.tw.step();
        EXPECT_EQ(s.repaintLabels(), std::vector<std::string>{c.label}) << c.label;
    }
}

TEST(DisplayCountryTest, LookupWithoutAnswerShowsTheStatusAndStillOffersManualEntry) {
    StartScreen s({.dpi = 160.0f});
    s.web.failAll("connection refused");
    ASSERT_TRUE(s.stepUntilDone());
    s.tw.step();
    // The detection names an undetermined country "Unknown": that name is what shows.
    EXPECT_EQ(s.detection->statusMessage, "Could not determine Location");
    EXPECT_EQ(s.repaintLabels(), std::vector<std::string>{"Unknown, Unknown"});
    ASSERT_TRUE(s.detection->flagTexture);
    EXPECT_EQ(s.detection->flagTexture->name, "XX");
    EXPECT_TRUE(s.drewTexture(s.gui.repaintDraws(), s.detection->flagTexture.get()));

    s.tapFlag();
    s.tw.step();
    EXPECT_TRUE(s.display->manualEntryOpen());
    EXPECT_EQ(s.repaintLabels(), std::vector<std::string>{"Enter Country Code"});
}

TEST(DisplayCountryTest, TappingTheFlagOpensTheEntryFieldAndKeyboard) {
    StartScreen s({.savedCode = "FR"}); // scale 2
    s.tw.step();
    auto level = SingleGUIStyle::load(s.resources, "200percent/LabelStyle");
    ASSERT_TRUE(level && s.display->labelStyle);
    EXPECT_EQ(s.display->labelStyle->style, level->style);
    s.tapFlag();
    s.tw.step();
    EXPECT_TRUE(s.display->manualEntryOpen());
    ASSERT_EQ(s.keyboard.openings().size(), 1u);
    const KeyboardOpening& opening = s.keyboard.openings()[0];
    EXPECT_EQ(opening.initialText, "");
    EXPECT_EQ(opening.layout, KeyboardLayout::Default);
    EXPECT_FALSE(opening.autocorrect);
    EXPECT_FALSE(opening.multiline);
    EXPECT_TRUE(s.display->keyboard);

    auto repaint = s.gui.repaintDraws();
    auto fields = s.drawsOf(repaint, GuiDrawKind::TextField);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->controlName, "CCField");
    expectCorners(*fields[0], {20, 20}, {132, 104});
    auto fieldStyle = SingleGUIStyle::load(s.resources, "200percent/InputFieldStyle");
    ASSERT_TRUE(fieldStyle);
    EXPECT_EQ(fields[0]->style, fieldStyle->style);
    EXPECT_EQ(s.gui.focusedControl(), "CCField");
    EXPECT_EQ(s.repaintLabels(), std::vector<std::string>{"Enter Country Code"});
    // No flag and no button while the entry is open.
    EXPECT_FALSE(s.drewTexture(repaint, s.detection->flagTexture.get()));
    EXPECT_TRUE(s.drawsOf(repaint, GuiDrawKind::Button).empty());
}

TEST(DisplayCountryTest, EnteredCodeStartsDetectionForIt) {
    enum class Finish { Return, KeyboardDone };
    struct Case {
        std::string typed;
        Finish finish;
        std::string code;  // the detection's code afterwards
        std::string label; // shown once detection is done; "" while it still looks up
    };
    const std::vector<Case> cases = {
        {"de", Finish::Return, "DE", "Germany, Europe"},
        {"uk", Finish::Return, "GB", "United Kingdom, Europe"},
        {"Es", Finish::KeyboardDone, "ES", "Spain, Europe"},
        {"d", Finish::Return, "XX", ""},
        {"", Finish::KeyboardDone, "XX", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        StartScreen s({.savedCode = "FR"});
        s.tw.step();
        s.tapFlag();
        s.tw.step();
        std::shared_ptr<KeyboardSession> opened = s.display->keyboard;
        ASSERT_TRUE(opened);
        s.keyboard.typeText(c.typed);
        s.tw.step();
        auto fields = s.drawsOf(s.gui.repaintDraws(), GuiDrawKind::TextField);
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields[0]->text, c.typed);

        if (c.finish == Finish::Return) {
            s.gui.queueKey(Key::Enter);
        } else {
            s.keyboard.finish();
        }
        s.tw.step();
        EXPECT_EQ(s.tw.countLogged("ProcessManualInput"), 1);
        EXPECT_TRUE(s.tw.logged("Locate: FR, ignoring saved data"));
        EXPECT_FALSE(s.display->manualEntryOpen());
        // Return leaves the keyboard as it is; its done drops the reference.
        if (c.finish == Finish::Return) {
            EXPECT_EQ(s.display->keyboard, opened);
        } else {
            EXPECT_FALSE(s.display->keyboard);
        }
        EXPECT_EQ(s.detection->countryCode, c.code);
        if (c.label.empty()) {
            // "XX" goes to the lookup: the screen shows only the spinner meanwhile.
            EXPECT_EQ(s.web.urls.size(), 1u);
            EXPECT_FALSE(s.detection->done);
            EXPECT_TRUE(s.indicator->on);
            EXPECT_TRUE(s.repaintLabels().empty());
        } else {
            EXPECT_TRUE(s.web.urls.empty());
            EXPECT_TRUE(s.detection->done);
            EXPECT_FALSE(s.indicator->on);
            EXPECT_EQ(s.repaintLabels(), std::vector<std::string>{c.label});
        }
    }
}

// The keyboard's done and a Return arrive in the same GUI event (the keyboard closes after the
// frame's layout, the Return is that frame's key): one entry, one manual-input step, one run.
TEST(DisplayCountryTest, KeyboardDoneAndReturnInOneEventHandTheCodeOverOnce) {
    StartScreen s({.savedCode = "FR"});
    s.tw.step();
    s.tapFlag();
    s.tw.step();
    ASSERT_TRUE(s.display->keyboard);
    s.probe->during = [&](GuiEventType type) {
        if (type == GuiEventType::Layout && !s.keyboard.openings().empty()) {
            s.keyboard.finish();
            s.probe->during = nullptr;
        }
    };
    s.gui.queueKey(Key::Enter);
    s.tw.step();
    EXPECT_EQ(s.tw.countLogged("ProcessManualInput"), 1);
    EXPECT_FALSE(s.display->keyboard);
    EXPECT_FALSE(s.display->manualEntryOpen());
    // Nothing typed: "XX", which goes to the lookup, once.
    EXPECT_EQ(s.detection->countryCode, "XX");
    EXPECT_EQ(s.web.urls.size(), 1u);
}

TEST(DisplayCountryTest, NextTapReplacesTheKeyboardKeptAfterReturn) {
    StartScreen s({.savedCode = "FR"});
    s.tw.step();
    s.tapFlag();
    s.tw.step();
    s.keyboard.typeText("de");
    s.gui.queueKey(Key::Enter);
    s.tw.step();
    ASSERT_EQ(s.detection->countryCode, "DE");
    std::shared_ptr<KeyboardSession> first = s.display->keyboard;
    ASSERT_TRUE(first);

    s.tapFlag();
    s.tw.step();
    EXPECT_EQ(s.keyboard.openings().size(), 2u);
    EXPECT_TRUE(s.display->keyboard);
    EXPECT_NE(s.display->keyboard, first);
    // The new entry starts empty, not with the first keyboard's "de".
    auto fields = s.drawsOf(s.gui.repaintDraws(), GuiDrawKind::TextField);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->text, "");
}

TEST(DisplayCountryTest, FieldKeepsTwoCharactersCutInTheEventThatTypedMore) {
    struct Case {
        std::string typed, kept;
    };
    const std::vector<Case> cases = {
        {"deu", "de"},
        {"d", "d"},
        {"gbr", "gb"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4\xC3\xB6"}, // whole characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without an on-screen keyboard the typing reaches the field itself.
        StartScreen s({.savedCode = "FR", .onScreenKeyboard = false});
        s.tw.step();
        s.tapFlag();
        s.tw.step();
        ASSERT_TRUE(s.display->manualEntryOpen());
        EXPECT_FALSE(s.display->keyboard);

        s.probe->seen.clear();
        s.gui.queueText(c.typed);
        s.tw.step();
        // Layout, the typing event, Repaint: the cut is already made in the typing event.
        ASSERT_EQ(s.probe->seen.size(), 3u);
        EXPECT_EQ(s.probe->seen[1].first, GuiEventType::KeyDown);
        EXPECT_EQ(s.probe->seen[1].second, c.kept);
        auto typing = s.drawsOf(s.gui.draws(1), GuiDrawKind::TextField);
        ASSERT_EQ(typing.size(), 1u);
        EXPECT_EQ(typing[0]->text, c.typed); // what the field returned before the cut
        auto repaint = s.drawsOf(s.gui.repaintDraws(), GuiDrawKind::TextField);
        ASSERT_EQ(repaint.size(), 1u);
        EXPECT_EQ(repaint[0]->text, c.kept);
    }
}

TEST(DisplayCountryTest, RunStartedElsewhereShowsTheSpinnerOverTheFlag) {
    StartScreen s({.dpi = 160.0f, .autoStart = true});
    // Two runs, the detection's own and the display's; both wait for the one lookup answer.
    EXPECT_EQ(s.web.urls.size(), 2u);
    s.web.answerAll(kGermanyAnswer);
    ASSERT_TRUE(s.stepUntilDone());
    s.tw.step();
    ASSERT_FALSE(s.indicator->on);

    // A scene control starts a run that waits for the lookup: the spinner is off at that point.
    s.detection->saveCountryCode = false;
    s.detection->LocateNow();
    ASSERT_FALSE(s.detection->done);
    ASSERT_FALSE(s.indicator->on);
    s.tw.step();
    EXPECT_TRUE(s.indicator->on);
    Vector2 centre = s.spinnerCentre();
    EXPECT_NEAR(centre.x, 38.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 31.0f, 1e-3f);
    EXPECT_TRUE(s.repaintLabels().empty());
}

TEST(DisplayCountryTest, MissingStyleInTheDensityFolderLeavesNone) {
    StartScreen s({.savedCode = "FR", .labelStyleName = "NoSuchStyle"});
    s.tw.step();
    EXPECT_FALSE(s.display->labelStyle);
    EXPECT_TRUE(s.display->inputfieldStyle);
    auto labels = s.drawsOf(s.gui.repaintDraws(), GuiDrawKind::Label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_FALSE(labels[0]->styled); // the GUI's default label style
}

TEST(DisplayCountryTest, ResultScreenAllocatesNothingPerFrame) {
    // A label longer than a short string's inline buffer, so building it would allocate.
    StartScreen s({.savedCode = "GB"});
    ASSERT_TRUE(s.detection->done);
    // A few frames to let every buffer reach its size.
    s.tw.steps(5);
    s.probe->setEnabled(false);
    s.tw.steps(2);
    ASSERT_EQ(s.repaintLabels(), std::vector<std::string>{"United Kingdom, Europe"});

    test::AllocationCounter counter;
    s.tw.steps(30);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(s.repaintLabels(), std::vector<std::string>{"United Kingdom, Europe"});
}

} // namespace
} // namespace wb
