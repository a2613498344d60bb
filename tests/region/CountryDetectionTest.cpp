// Country detection and the consent gate through real scenes, a real HTTP service on 127.0.0.1,
// the libcurl client and a SQLite preference file in a temporary directory.

#include "region/CountryDetection.h"

#include "engine/EngineLog.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/web/DesktopWebClient.h"
#include "region/CountryData.h"
#include "region/LookupResponse.h"
#include "region/LookupServer.h"
#include "region/openurl.h"
#include "screen_gui/ScreenCtrl.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace wb {
namespace {

namespace fs = std::filesystem;
using test::LookupServer;
using test::TestWorld;

// The packaged assets, with every path asked for recorded, so a test can see what reached the
// file system.
class RecordingResources : public ResourceStore {
public:
    explicit RecordingResources(Log& log) : store_(WB_ASSET_DIR, log) {}
    std::shared_ptr<const Asset> loadAsset(std::string_view path) override {
        paths.emplace_back(path);
        return store_.loadAsset(path);
    }
    std::vector<std::string> paths;

private:
    DirectoryResources store_;
};

// Starts a caller's wrapper run, as the country display does on its own component.
class Caller : public Component {};

struct TempDir {
    TempDir() {
        std::random_device rd;
        path = fs::temp_directory_path() /
               ("wb-region-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// One start of the game: its own preference file (in `dir`), web client, resources and world.
class StartUp {
public:
    struct Setup {
        bool autoStart = false;
        bool saveCountryCode = true;
        float lng = 0.0f, lat = 0.0f;
        // Frames wait for the lookup as at realtime pace; off, they race through game time.
        bool paced = true;
        bool lookupAddress = true; // off: the settings name no lookup service
    };

    StartUp(const fs::path& dir, const LookupServer& server) : StartUp(dir, server, Setup()) {}
    StartUp(const fs::path& dir, const LookupServer& server, Setup setup)
        : prefs(dir, prefsLog), resources(prefsLog) {
        World& w = tw.world;
        w.services().setPrefs(&prefs);
        w.services().setWeb(&web);
        w.addPoller([this] { web.poll(); });
        if (setup.paced) {
            tw.watchIo([this] { return web.running() > 0; });
        }
        w.services().setResources(&resources);
        w.services().mutableSettings().ipLookupUrl = setup.lookupAddress ? server.url() : "";
        w.services().screenState().set(1080, 1920, 160.0f); // the "100percent/" level
        // The menu is another test's concern: record the request and stay in the start scene,
        // whose state these tests read.
        w.setSceneSource([this](std::string_view name, std::string& error) {
            requestedScenes.emplace_back(name);
            error = "not part of this test";
            return World::ScenePlan();
        });
        tw.scene("Start", [&](World& world) {
            world.createObject("Screen").addComponent<ScreenCtrl>();
            SceneObject& panel = world.createObject("GDPRPanel");
            panel.setActive(false);
            panelObject = &panel;
            buttons = &panel.addComponent<openurl>();
            SceneObject& country = world.createObject("Country");
            country.addComponent<CountryData>();
            detection = &country.addComponent<CountryDetection>();
            detection->autoStart = setup.autoStart;
            detection->saveCountryCode = setup.saveCountryCode;
            detection->lng = setup.lng;
            detection->lat = setup.lat;
            detection->GDPRPanel = panel.ref();
            caller = &world.createObject("Display").addComponent<Caller>();
        });
    }

    // Steps frames until the run is done; while the lookup is in flight the frames keep pace
    // with the wall clock, so the answer arrives as it would in a realtime run.
    bool stepUntilDone(int maxFrames = 1500) {
        for (int i = 0; i < maxFrames && !detection->done; ++i) {
            tw.step();
        }
        return detection->done;
    }

    // The game's information lines, without the screen controller's own.
    std::vector<std::string> gameLog() const {
        std::vector<std::string> lines;
        for (const auto& line : tw.world.services().engineLog().captured()) {
            if (line.level == LogLevel::Info && !line.text.starts_with("ScreenCtrl:")) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
    bool panelShown() const { return panelObject->activeSelf(); }
    int menuRequests() const {
        return static_cast<int>(std::count(requestedScenes.begin(), requestedScenes.end(), "Menu"));
    }

    EngineLog prefsLog;
    SqlitePrefStore prefs;
    DesktopWebClient web;
    RecordingResources resources;
    std::vector<std::string> requestedScenes;
    TestWorld tw; // last: its runs and their requests end before the backends go
    CountryDetection* detection = nullptr;
    SceneObject* panelObject = nullptr;
    openurl* buttons = nullptr;
    Caller* caller = nullptr;
};

// Only the flag folder followed by two upper-case letters may reach the resource store.
void expectOnlyPlainFlagPaths(const std::vector<std::string>& paths) {
    const std::string folder = "100percent/flags/";
    for (const auto& path : paths) {
        EXPECT_TRUE(path.starts_with(folder) &&
                    isPlainCountryCode(std::string_view(path).substr(folder.size())))
            << path;
    }
}

constexpr const char* kGermany =
    R"({"geo_request":"203.0.113.7","geo_status":200,"geo_countryCode":"DE",)"
    R"("geo_countryName":"Germany","geo_latitude":"52.5196",)"
    R"("geo_longitude":"13.4069","geo_currencyCode":"EUR"})";

class CountryDetectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listening()); }
    LookupServer server;
    TempDir dir;
};

TEST_F(CountryDetectionTest, TypicalFirstStartLooksUpSavesAndShowsThePanel) {
    server.answer(kGermany);
    {
        StartUp start(dir.path, server, {.autoStart = true});
        CountryDetection& d = *start.detection;
        EXPECT_FALSE(d.done);
        EXPECT_FALSE(d.success);
        ASSERT_TRUE(start.stepUntilDone());

        EXPECT_EQ(start.gameLog(), (std::vector<std::string>{
                                       "Locate: Current Location, allowed to load saved location",
                                       "CountryCode from IP: DE",
                                       "CountryDetection.Locate: Located! - DE, Germany, Europe",
                                   }));
        EXPECT_TRUE(d.success);
        EXPECT_EQ(d.countryCode, "DE");
        EXPECT_EQ(d.countryName, "Germany");
        EXPECT_EQ(d.continentName, "Europe");
        EXPECT_FLOAT_EQ(d.lng, 13.4069f);
        EXPECT_FLOAT_EQ(d.lat, 52.5196f);
        EXPECT_EQ(d.statusMessage, "");
        ASSERT_NE(d.flagTexture, nullptr);
        EXPECT_EQ(d.flagTexture->path, "100percent/flags/DE");
        EXPECT_GT(d.flagTexture->width, 0); // decoded from the packaged PNG
        EXPECT_TRUE(start.panelShown());
        EXPECT_EQ(start.menuRequests(), 0);
        EXPECT_FALSE(start.prefs.hasKey("NPA"));
        EXPECT_EQ(server.paths(), std::vector<std::string>{"/json.gp"});
    }
    // The code is in the file for the next launch.
    EngineLog log;
    SqlitePrefStore reopened(dir.path, log);
    EXPECT_EQ(reopened.getString("CountryCode"), "DE");
    EXPECT_FALSE(reopened.hasKey("NPA"));
}

TEST_F(CountryDetectionTest, SavedCodeFinishesAtOnceWithoutALookup) {
    {
        EngineLog log;
        SqlitePrefStore earlier(dir.path, log);
        earlier.setString("CountryCode", "FR");
    }
    StartUp start(dir.path, server, {.autoStart = true});
    CountryDetection& d = *start.detection;
    // Finished inside the creation step, gate included.
    EXPECT_TRUE(d.done);
    EXPECT_TRUE(d.success);
    EXPECT_EQ(d.countryCode, "FR");
    EXPECT_EQ(d.countryName, "France");
    EXPECT_EQ(d.continentName, "Europe");
    EXPECT_EQ(d.lng, 0.0f);
    EXPECT_EQ(d.lat, 0.0f);
    EXPECT_TRUE(start.panelShown());
    start.tw.steps(30);
    EXPECT_TRUE(server.paths().empty());
    EXPECT_EQ(start.gameLog().back(), "CountryDetection.Locate: Located! - FR, France, Europe");
}

TEST_F(CountryDetectionTest, GivenCodesSkipTheSavedCodeAndTheLookup) {
    struct Case {
        const char* given;
        const char* code;
        const char* name;
        const char* continent;
        float lng, lat;
        bool panel;
        int npaAfter; // "NPA" starts at 1 (an earlier "no")
        const char* flag;
    };
    const Case cases[] = {
        {"UK", "GB", "United Kingdom", "Europe", -2.0f, 54.0f, true, 1, "100percent/flags/GB"},
        {"uk", "uk", "Unknown", "Unknown", 5.0f, 6.0f, false, 0, "100percent/flags/XX"},
        {"CH", "CH", "Switzerland", "Europe", 8.0f, 47.0f, false, 0, "100percent/flags/CH"},
        {"de", "de", "Unknown", "Unknown", 5.0f, 6.0f, false, 0, "100percent/flags/XX"},
        {"QQ", "QQ", "Unknown", "Unknown", 5.0f, 6.0f, false, 0, "100percent/flags/XX"},
        {"../XX", "../XX", "Unknown", "Unknown", 5.0f, 6.0f, false, 0, "100percent/flags/XX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        TempDir caseDir;
        {
            EngineLog log;
            SqlitePrefStore earlier(caseDir.path, log);
            earlier.setString("CountryCode", "FR");
            earlier.setInt("NPA", 1);
        }
        StartUp start(caseDir.path, server, {.lng = 5.0f, .lat = 6.0f});
        CountryDetection& d = *start.detection;
        RunHandle run = start.caller->startRun(d.Locate(std::string(c.given)));
        EXPECT_FALSE(run.running()); // no lookup: the wrapper ends with the main run, at once
        EXPECT_TRUE(d.done);
        EXPECT_TRUE(d.success);
        EXPECT_EQ(d.countryCode, c.code);
        EXPECT_EQ(d.countryName, c.name);
        EXPECT_EQ(d.continentName, c.continent);
        EXPECT_FLOAT_EQ(d.lng, c.lng);
        EXPECT_FLOAT_EQ(d.lat, c.lat);
        ASSERT_NE(d.flagTexture, nullptr);
        EXPECT_EQ(d.flagTexture->path, c.flag);
        EXPECT_EQ(start.panelShown(), c.panel);
        EXPECT_EQ(start.prefs.getInt("NPA"), c.npaAfter);
        EXPECT_EQ(start.prefs.getString("CountryCode"), c.code); // saved, replacing "FR"
        start.tw.step();
        EXPECT_EQ(start.menuRequests(), c.panel ? 0 : 1);
        EXPECT_TRUE(server.paths().empty());
        expectOnlyPlainFlagPaths(start.resources.paths);
        EXPECT_EQ(start.gameLog().front(), "Locate: Current Location, ignoring saved data");

        // The next run's first line names the code this one left.
        start.tw.world.services().engineLog().clearCaptured();
        start.caller->startRun(d.Locate(std::string("DE")));
        EXPECT_EQ(start.gameLog().front(),
                  "Locate: " + std::string(c.code) + ", ignoring saved data");
    }
}

// A given code together with an allowed saved code: the given one only sets the position, the
// saved one wins and the run ends at once, without the lookup and without the "XX" status.
TEST_F(CountryDetectionTest, SavedCodeReplacesAGivenCodeWhenAllowed) {
    struct Case {
        const char* given;
        const char* saved; // nullptr: nothing saved
        const char* code;
        float lng, lat;
        bool success;
    };
    const Case cases[] = {
        {"DE", "FR", "FR", 9.0f, 51.0f, true},
        {"XX", "FR", "FR", 0.0f, 0.0f, true},
        {"QQ", "FR", "FR", 5.0f, 6.0f, true},
        {"DE", nullptr, "DE", 9.0f, 51.0f, true},
        // A saved "XX" (no run of this game writes one) is taken as it is: no lookup follows.
        {"DE", "XX", "XX", 9.0f, 51.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        TempDir caseDir;
        if (c.saved != nullptr) {
            EngineLog log;
            SqlitePrefStore earlier(caseDir.path, log);
            earlier.setString("CountryCode", c.saved);
        }
        StartUp start(caseDir.path, server, {.lng = 5.0f, .lat = 6.0f});
        CountryDetection& d = *start.detection;
        RunHandle run = d.startRun(d.Locate(std::string(c.given), true));
        EXPECT_FALSE(run.running());
        EXPECT_TRUE(d.done);
        EXPECT_EQ(d.success, c.success);
        EXPECT_EQ(d.countryCode, c.code);
        EXPECT_EQ(d.statusMessage, "");
        EXPECT_FLOAT_EQ(d.lng, c.lng);
        EXPECT_FLOAT_EQ(d.lat, c.lat);
        EXPECT_EQ(start.gameLog().front(),
                  "Locate: Current Location, allowed to load saved location");
        start.tw.step();
        EXPECT_TRUE(server.paths().empty());
    }
}

TEST_F(CountryDetectionTest, XXResetsThePositionThenLooksUp) {
    server.answer(R"({"countryCode":"BR","longitude":"-47.9297","latitude":"-15.7797","x":1})");
    StartUp start(dir.path, server, {.lng = 5.0f, .lat = 6.0f});
    CountryDetection& d = *start.detection;
    RunHandle run = start.caller->startRun(d.Locate(std::string("XX")));
    EXPECT_TRUE(run.running());
    EXPECT_EQ(d.lng, 0.0f); // the unknown row's position, before the answer comes
    EXPECT_EQ(d.lat, 0.0f);
    ASSERT_TRUE(start.stepUntilDone());
    start.tw.step(); // the wrapper resumes in the frame after the main run ended
    EXPECT_FALSE(run.running());
    EXPECT_TRUE(d.success);
    EXPECT_EQ(d.countryName, "Brazil");
    EXPECT_FLOAT_EQ(d.lng, -47.9297f);
    EXPECT_FLOAT_EQ(d.lat, -15.7797f);
    EXPECT_EQ(start.prefs.getInt("NPA"), 0);
    EXPECT_TRUE(start.prefs.hasKey("NPA"));
    EXPECT_EQ(start.menuRequests(), 1);
    EXPECT_FALSE(start.panelShown());
}

TEST_F(CountryDetectionTest, UnansweredLookupGivesUpAfterEightSecondsOfGameTime) {
    server.neverAnswer();
    // Unpaced, so the limit is seen to count game time: 8 s of it pass in a moment of wall time.
    StartUp start(dir.path, server, {.autoStart = true, .lng = 7.0f, .lat = 8.0f, .paced = false});
    CountryDetection& d = *start.detection;
    World& w = start.tw.world;
    while (w.services().clock().gameTime() < 7.95f) {
        start.tw.step();
    }
    EXPECT_FALSE(d.done) << "gave up at " << w.services().clock().gameTime();
    while (!d.done && w.services().clock().gameTime() < 9.0f) {
        start.tw.step();
    }
    ASSERT_TRUE(d.done);
    EXPECT_GT(w.services().clock().gameTime(), 8.0f);
    EXPECT_LT(w.services().clock().gameTime(), 8.5f);
    EXPECT_FALSE(d.success);
    EXPECT_EQ(d.countryCode, "XX");
    EXPECT_EQ(d.statusMessage, "Could not determine Location");
    EXPECT_EQ(start.gameLog(),
              (std::vector<std::string>{
                  "Locate: Current Location, allowed to load saved location",
                  "CountryDetection.Locate: Could not locate. - XX, Unknown, Unknown",
              }));
    EXPECT_EQ(d.lng, 7.0f);
    EXPECT_EQ(d.lat, 8.0f);
    EXPECT_FALSE(start.prefs.hasKey("CountryCode"));
    EXPECT_EQ(start.prefs.getInt("NPA"), 0);
    EXPECT_TRUE(start.prefs.hasKey("NPA"));
}

// Settings without a lookup address (a page whose config.json names none): nobody is asked,
// the log and the start screen say so, and nothing is decided for the player.
TEST_F(CountryDetectionTest, NoLookupAddressIsToldAndDecidesNothing) {
    StartUp start(dir.path, server, {.autoStart = true, .lookupAddress = false});
    CountryDetection& d = *start.detection;
    ASSERT_TRUE(start.stepUntilDone());
    for (int i = 0; i < 30; ++i) {
        start.tw.step();
    }
    EXPECT_FALSE(d.success);
    EXPECT_EQ(d.countryCode, "XX");
    EXPECT_EQ(d.countryName, ""); // so the screen shows the message
    EXPECT_EQ(d.statusMessage, "No lookup address set: tap the flag");
    ASSERT_NE(d.flagTexture, nullptr);
    EXPECT_EQ(d.flagTexture->path, "100percent/flags/XX");
    EXPECT_TRUE(server.paths().empty());
    bool warned = false;
    for (const auto& line : start.tw.world.services().engineLog().captured()) {
        warned = warned || (line.level == LogLevel::Warning &&
                            line.text.starts_with("No lookup address is set (ipLookupUrl)"));
    }
    EXPECT_TRUE(warned);
    EXPECT_FALSE(start.panelShown());
    EXPECT_EQ(start.menuRequests(), 0);
    EXPECT_FALSE(start.prefs.hasKey("NPA"));
    EXPECT_FALSE(start.prefs.hasKey("CountryCode"));
    // A code typed on the screen then locates as ever.
    start.caller->startRun(d.Locate("DE"));
    ASSERT_TRUE(start.stepUntilDone());
    EXPECT_TRUE(d.success);
    EXPECT_TRUE(start.panelShown());
    EXPECT_TRUE(server.paths().empty());
}

// Every way the service can fail to give a usable answer ends the run with "XX".
TEST_F(CountryDetectionTest, FailedOrMalformedAnswersEndWithXX) {
    struct Case {
        const char* what;
        std::function<void(LookupServer&)> serve;
        bool errorLogged;
    };
    auto body = [](const std::string& text, int status = 200) {
        return [text, status](LookupServer& s) { s.answer(text, status); };
    };
    const Case cases[] = {
        {"error status", body(kGermany, 500), true},
        {"not found", body("", 404), true},
        {"cut connection", [](LookupServer& s) { s.cutConnection(); }, true},
        {"empty body", body(""), false},
        {"no code key", body(R"({"longitude":"13.4","latitude":"52.5",})"), false},
        {"ends inside the code", body(R"({"countryCode":"D)"), false},
        {"html", body("<html><body>rate limited</body></html>"), false},
        // A code that is not two upper-case letters names no country, and is not saved.
        {"lower-case code", body(R"({"countryCode":"de","longitude":"1","latitude":"2",})"), false},
        {"code that climbs folders",
         body(R"({"countryCode":"..","longitude":"1","latitude":"2",})"), false},
        {"code with a NUL",
         body(std::string(R"({"countryCode":"D)") + '\0' + R"(","longitude":"1","latitude":"2",})"),
         false},
        {"code with a quote", body(R"({"countryCode":"D"","longitude":"1","latitude":"2",})"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        c.serve(server);
        StartUp start(caseDir.path, server, {.autoStart = true, .lng = 7.0f, .lat = 8.0f});
        CountryDetection& d = *start.detection;
        ASSERT_TRUE(start.stepUntilDone());
        EXPECT_FALSE(d.success);
        EXPECT_EQ(d.countryCode, "XX");
        EXPECT_EQ(d.countryName, "Unknown");
        EXPECT_EQ(d.statusMessage, "Could not determine Location");
        ASSERT_NE(d.flagTexture, nullptr);
        EXPECT_EQ(d.flagTexture->path, "100percent/flags/XX");
        EXPECT_EQ(d.lng, 7.0f);
        EXPECT_EQ(d.lat, 8.0f);
        const auto log = start.gameLog();
        ASSERT_EQ(log.size(), c.errorLogged ? 3u : 2u);
        if (c.errorLogged) {
            EXPECT_FALSE(log[1].empty());
            EXPECT_FALSE(log[1].starts_with("CountryCode from IP"));
        }
        EXPECT_EQ(log.back(), "CountryDetection.Locate: Could not locate. - XX, Unknown, Unknown");
        EXPECT_FALSE(start.prefs.hasKey("CountryCode"));
        EXPECT_EQ(start.prefs.getInt("NPA"), 0);
        start.tw.step();
        EXPECT_EQ(start.menuRequests(), 1);
    }
}

// Answers that have the form but odd values: a number that does not parse, a code of two
// upper-case letters that the table or the flag folder does not know.
TEST_F(CountryDetectionTest, OddValuesInAUsableAnswer) {
    struct Case {
        const char* what;
        const char* response;
        const char* code;
        const char* name;
        float lng, lat;
        const char* flag;
    };
    const Case cases[] = {
        {"longitude not a number", R"({"countryCode":"DE","longitude":"east","latitude":"52.5",})",
         "DE", "Germany", 0.0f, 52.5f, "100percent/flags/DE"},
        {"latitude empty", R"j({"countryCode":"DE","longitude":"(13.5)","latitude":"",})j", "DE",
         "Germany", -13.5f, 0.0f, "100percent/flags/DE"},
        {"code not in the table", R"({"countryCode":"QQ","longitude":"1","latitude":"2",})", "QQ",
         "Unknown", 1.0f, 2.0f, "100percent/flags/XX"},
        // A code that was read is kept; a coordinate that cannot be read counts as 0.
        {"code only", R"({"countryCode":"DE"})", "DE", "Germany", 0.0f, 0.0f,
         "100percent/flags/DE"},
        {"no latitude key", R"({"countryCode":"DE","longitude":"10.45"})", "DE", "Germany", 0.0f,
         0.0f, "100percent/flags/DE"},
        {"no latitude key, comma after longitude", R"({"countryCode":"DE","longitude":"10.45",})",
         "DE", "Germany", 10.45f, 0.0f, "100percent/flags/DE"},
        {"no longitude key", R"({"countryCode":"DE","latitude":"52.5",})", "DE", "Germany", 0.0f,
         52.5f, "100percent/flags/DE"},
        {"no comma after latitude", R"({"countryCode":"DE","longitude":"1","latitude":"2"})", "DE",
         "Germany", 1.0f, 0.0f, "100percent/flags/DE"},
        {"no comma after longitude", R"({"countryCode":"DE","latitude":"2","longitude":"1"})", "DE",
         "Germany", 0.0f, 2.0f, "100percent/flags/DE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        server.answer(c.response);
        StartUp start(caseDir.path, server, {.autoStart = true, .lng = 7.0f, .lat = 8.0f});
        CountryDetection& d = *start.detection;
        ASSERT_TRUE(start.stepUntilDone());
        EXPECT_TRUE(d.success);
        EXPECT_EQ(d.countryCode, c.code);
        EXPECT_EQ(d.countryName, c.name);
        EXPECT_EQ(d.lng, c.lng);
        EXPECT_EQ(d.lat, c.lat);
        ASSERT_NE(d.flagTexture, nullptr);
        EXPECT_EQ(d.flagTexture->path, c.flag);
        expectOnlyPlainFlagPaths(start.resources.paths);
        EXPECT_EQ(start.prefs.getString("CountryCode"), c.code);
        EXPECT_EQ(start.gameLog()[1], "CountryCode from IP: " + std::string(c.code));
    }
}

TEST_F(CountryDetectionTest, WithoutSavingTheSavedCodeIsNeitherReadNorWritten) {
    {
        EngineLog log;
        SqlitePrefStore earlier(dir.path, log);
        earlier.setString("CountryCode", "FR");
    }
    server.answer(kGermany);
    StartUp start(dir.path, server, {.autoStart = true, .saveCountryCode = false});
    ASSERT_TRUE(start.stepUntilDone());
    EXPECT_EQ(start.detection->countryCode, "DE");
    EXPECT_TRUE(start.detection->success);
    EXPECT_EQ(start.prefs.getString("CountryCode"), "FR");
}

// The caller's wrapper must not outlive the detection it waits for, nor touch it afterwards.
TEST_F(CountryDetectionTest, WrapperEndsWhenTheDetectionGoesAway) {
    server.neverAnswer();
    StartUp start(dir.path, server);
    wb::Run unstarted = start.detection->Locate();
    RunHandle waiting = start.caller->startRun(start.detection->Locate(std::string("")));
    start.tw.steps(3);
    ASSERT_TRUE(waiting.running());
    start.detection->object().destroy(); // its runs and the request end with it
    start.tw.steps(2);
    EXPECT_FALSE(waiting.running());
    RunHandle late = start.caller->startRun(std::move(unstarted));
    EXPECT_FALSE(late.running());
    EXPECT_EQ(start.menuRequests(), 0);
}

TEST_F(CountryDetectionTest, PanelButtons) {
    struct Case {
        const char* what;
        void (openurl::*press)();
        bool npaWritten;
        int npa;
        bool menu;
        bool quit;
        bool browser;
    };
    const Case cases[] = {
        {"yes", &openurl::ButtonYesNPA, true, 0, true, false, false},
        {"no", &openurl::ButtonNoNPA, true, 1, true, false, false},
        {"later", &openurl::ButtonLater, false, 0, false, true, false},
        {"privacy policy", &openurl::OpenURLNow, false, 0, false, false, true},
        {"paid app", &openurl::OpenPaidApp, false, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        StartUp start(caseDir.path, server);
        start.caller->startRun(start.detection->Locate(std::string("DE")));
        ASSERT_TRUE(start.panelShown());
        (start.buttons->*c.press)();
        start.tw.step();
        EXPECT_EQ(start.prefs.hasKey("NPA"), c.npaWritten);
        EXPECT_EQ(start.prefs.getInt("NPA"), c.npa);
        EXPECT_EQ(start.menuRequests(), c.menu ? 1 : 0);
        EXPECT_EQ(start.tw.world.services().quitRequested(), c.quit);
        const auto& opened = start.tw.world.services().standInBrowser().opened;
        EXPECT_EQ(opened, c.browser ? std::vector<std::string>{"https://wildbeast.example/privacy"}
                                    : std::vector<std::string>{});
        EXPECT_TRUE(start.panelShown()); // the start scene stays until the menu replaces it
    }
}

} // namespace
} // namespace wb
