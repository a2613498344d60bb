// The rules of a start that the network's timing decides, with a web client whose one request
// the test finishes at a chosen game time: the 0.2 s polling, the 8 s limit, the state while a
// run waits, and the consent set over every row of the table.
#include "engine/resources/DirectoryResources.h"
#include "region/CountryData.h"
#include "region/CountryDetection.h"
#include "screen_gui/ScreenCtrl.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace wb {
namespace {

using test::TestWorld;

class ManualRequest final : public WebRequest {
public:
    bool isDone() const override { return done; }
    const std::string& error() const override { return error_; }
    const std::string& text() const override { return body; }
    bool done = false;
    std::string body;

private:
    std::string error_;
};

class ManualWeb final : public WebClient {
public:
    std::shared_ptr<WebRequest> get(std::string_view url) override {
        urls.emplace_back(url);
        last = std::make_shared<ManualRequest>();
        return last;
    }
    std::vector<std::string> urls;
    std::shared_ptr<ManualRequest> last;
};

const char* kGermany = R"({"countryCode":"DE","longitude":"10.45","latitude":"51.17","x":1})";

struct Start {
    EngineLog resourceLog;
    DirectoryResources resources{WB_ASSET_DIR, resourceLog};
    TestWorld tw;
    ManualWeb web;
    CountryDetection* detection = nullptr;
    SceneObject* panel = nullptr;
    int menuLoads = 0;

    Start() {
        tw.world.services().setWeb(&web);
        tw.world.services().setResources(&resources);
        tw.world.setSceneSource([this](std::string_view name, std::string& error) {
            menuLoads += name == "Menu";
            error = "not part of this test";
            return World::ScenePlan();
        });
        tw.scene("Start", [&](World& w) {
            w.createObject("Screen").addComponent<ScreenCtrl>();
            panel = &w.createObject("GDPRPanel");
            panel->setActive(false);
            SceneObject& country = w.createObject("Country");
            country.addComponent<CountryData>();
            detection = &country.addComponent<CountryDetection>();
            detection->GDPRPanel = panel->ref();
        });
    }
    float now() const { return tw.world.services().clock().gameTime(); }
    // Steps until the run is done, finishing the request with `answer` in the first frame that
    // starts at or after `answerAt` (never when negative); the game time when it was done.
    float runUntilDone(float answerAt, const char* answer = kGermany,
                       float frameTime = TestWorld::kFrameTime) {
        for (int i = 0; i < 2400 && !detection->done; ++i) {
            if (answerAt >= 0 && now() >= answerAt && web.last && !web.last->done) {
                web.last->body = answer;
                web.last->done = true;
            }
            tw.step(frameTime);
        }
        return detection->done ? now() : -1.0f;
    }
};

// The request is tested at once and then every 0.2 s of game time, so an answer is noticed at
// the first 0.2 s step at or after it came, not in the frame it came nor at a 0.1 s step.
TEST(LookupPolling, AnAnswerIsNoticedAtTheNextFifthOfASecond) {
    const float frame = TestWorld::kFrameTime;
    struct Case {
        float answerAt;
        float noticedAt;
    } cases[] = {
        {0.05f, 0.2f}, {0.25f, 0.4f}, {0.31f, 0.4f}, {0.45f, 0.6f}, {1.05f, 1.2f}, {7.9f, 8.0f},
    };
    for (const Case& c : cases) {
        Start s;
        s.detection->startRun(s.detection->Locate());
        const float done = s.runUntilDone(c.answerAt);
        // Timed waits resume in the first frame that starts at or after their time.
        EXPECT_GE(done, c.noticedAt - 1e-4f) << "answer at " << c.answerAt;
        EXPECT_LT(done, c.noticedAt + frame) << "answer at " << c.answerAt;
        EXPECT_TRUE(s.detection->success);
        EXPECT_EQ(s.detection->countryCode, "DE");
    }
}

// Without an answer the run gives up at the first 0.2 s step after more than 8 s: at 8.2 s,
// at every frame rate (the steps land on other frames, the limit stays 8 s).
TEST(LookupPolling, AnUnansweredLookupEndsAtTheFirstStepPastEightSeconds) {
    for (float frameTime : {1.0f / 60.0f, 1.0f / 30.0f, 0.05f, 0.1f}) {
        SCOPED_TRACE(frameTime);
        Start s;
        s.detection->startRun(s.detection->Locate());
        const float done = s.runUntilDone(-1.0f, kGermany, frameTime);
        EXPECT_GE(done, 8.2f - 1e-4f);
        EXPECT_LT(done, 8.2f + frameTime - 1e-4f);
        EXPECT_EQ(s.detection->countryCode, "XX");
        EXPECT_FALSE(s.detection->success);
        EXPECT_EQ(s.web.urls.size(), 1u);
    }
}

// A run clears the state of the last one when it starts, whatever it goes on to do.
TEST(LookupPolling, AWaitingRunShowsNoneOfTheLastRunsState) {
    Start s;
    s.detection->startRun(s.detection->Locate(std::string("FR")));
    ASSERT_TRUE(s.detection->done);
    ASSERT_EQ(s.detection->countryName, "France");
    ASSERT_NE(s.detection->flagTexture, nullptr);
    s.detection->startRun(s.detection->Locate(std::string("")));
    s.tw.steps(3);
    CountryDetection& d = *s.detection;
    EXPECT_FALSE(d.done);
    EXPECT_FALSE(d.success);
    EXPECT_EQ(d.countryCode, "");
    EXPECT_EQ(d.countryName, "");
    EXPECT_EQ(d.continentName, "");
    EXPECT_EQ(d.flagTexture, nullptr);
    EXPECT_EQ(d.statusMessage, "");
}

// "UK" is read as "GB" only where the player typed it; a looked-up "UK" stays as it came, is not
// in the table and is not asked.
TEST(LookupPolling, TheUkAliasIsNotAppliedToTheLookupsAnswer) {
    Start s;
    s.detection->startRun(s.detection->Locate());
    s.runUntilDone(0.0f, R"({"countryCode":"UK","longitude":"-2","latitude":"54","x":1})");
    EXPECT_EQ(s.detection->countryCode, "UK");
    EXPECT_EQ(s.detection->countryName, "Unknown");
    EXPECT_FALSE(s.panel->activeSelf());
    s.tw.step();
    EXPECT_EQ(s.menuLoads, 1);
    EXPECT_EQ(s.tw.world.services().prefs().getInt("NPA"), 0);
}

// The member states of the European Economic Area and the United Kingdom.
const std::set<std::string> kAsked = {
    "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU", "IE",
    "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};

// Every row of the table, and codes beside it, is asked exactly when it is in the set: the panel
// shows and nothing is written, or "NPA" becomes 0 and the menu loads.
TEST(ConsentGate, EveryCodeIsAskedExactlyWhenInTheSet) {
    ASSERT_EQ(kAsked.size(), 31u);
    std::vector<std::string> codes;
    for (const CountryInfo& row : CountryData().countryInfo) {
        codes.push_back(row.countryCode);
    }
    for (const char* extra : {"de", "gb", "Is", "nO", "QQ", "EU", "EL"}) {
        codes.emplace_back(extra);
    }
    Start s;
    int asked = 0;
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        s.panel->setActive(false);
        s.tw.world.services().prefs().setInt("NPA", 7); // a value the gate never writes
        const int loadsBefore = s.menuLoads;
        s.detection->startRun(s.detection->Locate(code));
        if (code == "XX") {
            s.runUntilDone(0.0f, ""); // "XX" asks the lookup, which answers nothing here
        }
        ASSERT_TRUE(s.detection->done);
        s.tw.step();
        const bool inSet = kAsked.contains(code);
        asked += inSet;
        EXPECT_EQ(s.panel->activeSelf(), inSet);
        EXPECT_EQ(s.tw.world.services().prefs().getInt("NPA"), inSet ? 7 : 0);
        EXPECT_EQ(s.menuLoads - loadsBefore, inSet ? 0 : 1);
    }
    EXPECT_EQ(asked, 31);

    // The typed "UK" is read as "GB" and asked.
    s.panel->setActive(false);
    s.detection->startRun(s.detection->Locate(std::string("UK")));
    EXPECT_EQ(s.detection->countryCode, "GB");
    EXPECT_TRUE(s.panel->activeSelf());
}

} // namespace
} // namespace wb
