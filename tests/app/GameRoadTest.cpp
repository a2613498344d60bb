// The road of a start, end to end: the real scene files, a real SQLite file, a real local
// geolocation server, and the simulated ad network.
#include "app/Game.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "region/LookupServer.h"
#include "screen_gui/LoadingIndicator.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

struct DataDir {
    fs::path path;
    DataDir() {
        path = fs::temp_directory_path() /
               ("wildbeast-road-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::remove_all(path);
    }
    ~DataDir() { fs::remove_all(path); }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// A game on the real scenes; each frame is 1/60 s of game time, stepped as fast as the test
// wants, so waits on the network are bounded by wall time separately.
struct Road {
    GameOptions options;
    std::unique_ptr<Game> game;
    std::vector<std::string> lines;

    Road(const DataDir& dir, const std::string& ipLookupUrl, std::string script = "[]",
         bool realtime = false) {
        options.dataDir = dir.path.string();
        options.realtime = realtime;
        options.settings.ipLookupUrl = ipLookupUrl;
        options.adsMode = "fill:0.05";
        game = std::make_unique<Game>(options, std::move(script));
        game->world().services().engineLog().capture(true);
        std::string error;
        EXPECT_TRUE(game->start(error)) << error;
    }
    World& world() { return game->world(); }
    std::vector<std::string> log() const {
        return game->world().services().engineLog().capturedTexts();
    }
    bool logged(const std::string& line) const {
        auto l = log();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Steps frames until `done` holds, at most `maxFrames` frames. The game's fast pace makes
    // frames wait for the lookup and the ad network's answers as a realtime run would.
    template <class F> bool stepUntil(F done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            game->step();
        }
        return done();
    }
    bool panelActive() {
        SceneObject* panel = world().findObject("GDPRPanel");
        return panel != nullptr && panel->activeInHierarchy();
    }
};

const char* kGermany =
    R"({"countryCode":"DE","countryName":"Germany","longitude":"10.45","latitude":"51.17","x":1})";
const char* kSwitzerland =
    R"({"countryCode":"CH","countryName":"Switzerland","longitude":"8.23","latitude":"46.82","x":1})";

TEST(GameRoad, FreshInstallInGermanyAsksAndDeclinedAdsAreRequestedNonPersonalised) {
    LookupServer server;
    server.answer(kGermany);
    DataDir dir;
    Road road(dir, server.url());
    ASSERT_TRUE(road.stepUntil([&] { return road.panelActive(); }));
    EXPECT_EQ(server.paths(), (std::vector<std::string>{"/json.gp"}));
    auto log = road.log();
    std::vector<std::string> expected = {
        "ScreenCtrl: 1080x1920 @ 420 dpi",
        "Locate: Current Location, allowed to load saved location",
        "CountryCode from IP: DE",
        "CountryDetection.Locate: Located! - DE, Germany, Europe",
    };
    for (const auto& line : expected) {
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    }
    EXPECT_EQ(road.game->prefs().getString("CountryCode"), "DE");
    EXPECT_FALSE(road.game->prefs().hasKey("NPA"));
    EXPECT_EQ(road.world().currentName(), "Start");

    // The display's next GUI event hides the spinner and shows the flag and the label.
    road.game->step();
    EXPECT_FALSE(road.world().findObject("Spinner")->getComponent<LoadingIndicator>()->on);
    bool flag = false, label = false;
    for (const GuiDraw& d : road.game->gui().repaintDraws()) {
        flag |= d.kind == GuiDrawKind::Texture && d.texture && d.texture->name == "DE";
        label |= d.kind == GuiDrawKind::Label && d.text == "Germany, Europe";
    }
    EXPECT_TRUE(flag);
    EXPECT_TRUE(label);

    road.game->world().findObject("GDPRPanel/No")->getComponent<UiButton>()->click();
    EXPECT_EQ(road.game->prefs().getInt("NPA"), 1);
    road.game->step();
    EXPECT_EQ(road.world().currentName(), "Menu");
    ASSERT_TRUE(road.stepUntil([&] { return !road.game->ads().requests().empty(); }, 10));
    EXPECT_TRUE(road.logged("NPA 1"));
    auto request = road.game->ads().requests().back().request;
    EXPECT_EQ(request.keywords(), (std::vector<std::string>{"game"}));
    ASSERT_NE(request.extra("npa"), nullptr);
    EXPECT_EQ(*request.extra("npa"), "1");
    EXPECT_EQ(request.extras().size(), 1u);
}

// The panel with a keyboard (a pad gives the same keys): Tab, the down and the right arrow move
// the selection from "Yes" through the four answers and round again; Enter or Space presses the
// selected one. While the start screen's code entry takes typing, its Enter is its own.
TEST(GameRoad, ThePanelAnswersTheKeyboard) {
    LookupServer server;
    server.answer(kGermany);
    struct Case {
        std::vector<Key> moves;
        Key press;
        int npa;
    } cases[] = {{{}, Key::Enter, 0},
                 {{Key::Tab}, Key::Enter, 1},
                 {{Key::ArrowDown}, Key::Space, 1},
                 {{Key::ArrowRight, Key::Tab, Key::ArrowDown, Key::Tab, Key::Tab}, Key::Enter, 1}};
    for (const Case& c : cases) {
        DataDir dir;
        Road road(dir, server.url());
        ASSERT_TRUE(road.stepUntil([&] { return road.panelActive(); }));
        DeviceInput& keys = road.world().services().deviceInput();
        UiEventSystem* events = UiEventSystem::current(road.world().services().scenes());
        ASSERT_NE(events, nullptr);
        ASSERT_NE(events->currentSelected(), nullptr);
        EXPECT_EQ(events->currentSelected()->name(), "Yes");
        for (Key k : c.moves) {
            keys.keyDown(k);
            keys.keyUp(k);
            road.game->step();
            road.game->step();
        }
        keys.keyDown(c.press);
        keys.keyUp(c.press);
        road.game->step();
        EXPECT_EQ(road.game->prefs().getInt("NPA"), c.npa) << "after " << c.moves.size();
        road.game->step();
        EXPECT_EQ(road.world().currentName(), "Menu");
    }
    {
        // A tap on the flag opens the code entry; "fr" and Enter locate France, where the panel
        // asks again: the Enter did not press "Yes".
        DataDir dir;
        Road road(dir, server.url());
        ASSERT_TRUE(road.stepUntil([&] { return road.panelActive(); }));
        road.game->step();
        road.game->gui().queuePointerTap(100, 1920 - 80); // the flag, from the bottom edge
        road.game->step();
        road.game->step();
        road.game->gui().queueText("fr");
        road.game->step();
        road.game->gui().queueKey(Key::Enter);
        road.world().services().deviceInput().keyDown(Key::Enter);
        road.world().services().deviceInput().keyUp(Key::Enter);
        road.game->step();
        ASSERT_TRUE(road.logged("ProcessManualInput"));
        road.game->step();
        EXPECT_FALSE(road.game->prefs().hasKey("NPA"));
        EXPECT_EQ(road.world().currentName(), "Start");
    }
}

// At the fast pace frames wait for the lookup as a realtime run does, so a late answer is seen
// at the same 0.2 s poll step; without that wait 8 s of game time would pass before it came.
TEST(GameRoad, AFastFirstStartReachesThePanelAtTheGameTimeOfARealtimeRun) {
    LookupServer server;
    server.answer(kGermany);
    server.answerAfter(std::chrono::milliseconds(300));
    float panelTime[2] = {-1.0f, -1.0f};
    for (bool realtime : {true, false}) {
        SCOPED_TRACE(realtime ? "realtime" : "fast");
        DataDir dir;
        Road road(dir, server.url(), "[]", realtime);
        ASSERT_TRUE(road.stepUntil([&] { return road.panelActive(); }, 120));
        panelTime[realtime ? 0 : 1] = road.world().services().clock().gameTime();
        EXPECT_TRUE(road.logged("CountryDetection.Locate: Located! - DE, Germany, Europe"));
    }
    // The answer takes 0.3 s, so it is noticed at the poll step of 0.4 s, in either pace; a
    // slow machine may push both to a later step, never one without the other by more than one.
    EXPECT_GE(panelTime[0], 0.39f);
    EXPECT_GE(panelTime[1], 0.39f);
    EXPECT_NEAR(panelTime[1], panelTime[0], 0.21f);
}

TEST(GameRoad, SecondStartUsesTheSavedCodeAndAsksAgain) {
    LookupServer server;
    server.answer(kGermany);
    DataDir dir;
    {
        Road first(dir, server.url());
        ASSERT_TRUE(first.stepUntil([&] { return first.panelActive(); }));
        first.game->world().findObject("GDPRPanel/No")->getComponent<UiButton>()->click();
    }
    Road second(dir, server.url());
    second.game->step();
    EXPECT_TRUE(second.panelActive()) << "a saved code needs no lookup and no waiting";
    EXPECT_EQ(server.paths().size(), 1u) << "no second lookup";
    EXPECT_TRUE(second.logged("CountryDetection.Locate: Located! - DE, Germany, Europe"));
    EXPECT_EQ(second.game->prefs().getInt("NPA"), 1) << "kept until answered";
}

TEST(GameRoad, OutsideTheListTheMenuFollowsInTheFrameOfTheAnswer) {
    LookupServer server;
    server.answer(kSwitzerland);
    DataDir dir;
    Road road(dir, server.url());
    ASSERT_TRUE(road.stepUntil([&] { return road.logged("CountryCode from IP: CH"); }));
    EXPECT_EQ(road.world().currentName(), "Menu");
    EXPECT_FALSE(road.panelActive());
    EXPECT_EQ(road.game->prefs().getInt("NPA"), 0);
    EXPECT_TRUE(road.game->prefs().hasKey("NPA"));
}

TEST(GameRoad, ALookupThatNeverAnswersGivesUpAfterEightSecondsOfGameTime) {
    LookupServer server;
    server.neverAnswer();
    DataDir dir;
    Road road(dir, server.url());
    ASSERT_TRUE(road.stepUntil([&] { return road.world().currentName() == "Menu"; }, 700));
    EXPECT_GT(road.world().services().clock().gameTime(), 8.0f);
    EXPECT_TRUE(road.logged("CountryDetection.Locate: Could not locate. - XX, Unknown, Unknown"));
    EXPECT_EQ(road.game->prefs().getInt("NPA"), 0);
}

TEST(GameRoad, LaterQuitsWithoutAnAnswer) {
    LookupServer server;
    server.answer(kGermany);
    DataDir dir;
    Road road(dir, server.url());
    ASSERT_TRUE(road.stepUntil([&] { return road.panelActive(); }));
    road.game->world().findObject("GDPRPanel/Later")->getComponent<UiButton>()->click();
    EXPECT_FALSE(road.game->step());
    EXPECT_TRUE(road.world().services().quitRequested());
    EXPECT_FALSE(road.game->prefs().hasKey("NPA"));
}

} // namespace
} // namespace wb::test
