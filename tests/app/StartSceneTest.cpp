// The shipped start scene as a player sees it: the spinner over the vignette while the lookup
// waits, and the globe's marker standing over the located country.
#include "app/Game.h"
#include "region/CountryDetection.h"
#include "region/LookupServer.h"
#include "screen_gui/LoadingIndicator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

const char* kGermany =
    R"({"countryCode":"DE","countryName":"Germany","longitude":"10.45","latitude":"51.17","x":1})";

// A start on the real scene files against a local lookup, with its own data folder.
struct StartRun {
    fs::path dir;
    std::unique_ptr<Game> game;

    explicit StartRun(const std::string& lookupUrl) {
        dir = fs::temp_directory_path() / ("wildbeast-start-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        GameOptions options;
        options.dataDir = dir.string();
        options.realtime = false;
        options.settings.ipLookupUrl = lookupUrl;
        game = std::make_unique<Game>(options, "[]");
        game->world().services().engineLog().capture(true);
        std::string error;
        EXPECT_TRUE(game->start(error)) << error;
    }
    ~StartRun() {
        game.reset();
        fs::remove_all(dir);
    }
    template <class F> bool stepUntil(F done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            game->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    Transform& object(const char* path) { return game->world().findObject(path)->transform(); }
};

// Where the globe model puts a longitude and latitude on its unit sphere: lng 0 / lat 0 faces
// the model's -Z, north is +Y, east is +X.
Vector3 modelPoint(float lngDeg, float latDeg) {
    const float lng = lngDeg * 0.017453292f;
    const float lat = latDeg * 0.017453292f;
    return {std::cos(lat) * std::sin(lng), std::sin(lat), -std::cos(lat) * std::cos(lng)};
}

int drawIndex(std::span<const GuiDraw> draws, const char* textureName) {
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (draws[i].kind == GuiDrawKind::Texture && draws[i].texture != nullptr &&
            draws[i].texture->name == textureName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(StartScene, SpinnerIsDrawnAboveTheVignetteOverTheFlagWhileTheLookupWaits) {
    LookupServer server;
    server.neverAnswer();
    StartRun run(server.url());
    for (int frame = 0; frame < 3; ++frame) {
        run.game->step();
        const RecordingGui& gui = run.game->gui();
        ASSERT_GT(gui.eventCount(), 0);
        for (int e = 0; e < gui.eventCount(); ++e) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", event " << e);
            auto draws = gui.draws(e);
            const int vignette = drawIndex(draws, "Vignette");
            const int spinner = drawIndex(draws, "loading_indicator");
            ASSERT_GE(vignette, 0);
            ASSERT_GT(spinner, vignette) << "drawn after, so on top";
            // Its middle is the centre of the flag rectangle (10, 10, 80, 60: the start screen's
            // flag, large enough for a finger) at scale 2.
            const auto& c = draws[static_cast<std::size_t>(spinner)].corners;
            EXPECT_NEAR((c[0].x + c[2].x) * 0.5f, 100.0f, 0.5f);
            EXPECT_NEAR((c[0].y + c[2].y) * 0.5f, 80.0f, 0.5f);
        }
    }
}

TEST(StartScene, GlobeMarkerStandsOverTheLocatedPointOfTheMap) {
    LookupServer server;
    server.answer(kGermany);
    StartRun run(server.url());
    ASSERT_TRUE(run.stepUntil([&] {
        return run.game->world().findObject("Detection")->getComponent<CountryDetection>()->done;
    }));
    const auto* detection =
        run.game->world().findObject("Detection")->getComponent<CountryDetection>();
    ASSERT_EQ(detection->countryCode, "DE");
    // The locator eases toward its placement; ten seconds of game time bring it there.
    for (int i = 0; i < 600; ++i) {
        run.game->step();
    }

    Transform& surface = run.object("Globe/Earth/Surface");
    Transform& marker = run.object("Globe/Earth/Locator/Marker");
    const Vector3 centre = surface.position();
    const Vector3 expected =
        surface.localToWorld().multiplyPoint(modelPoint(detection->lng, detection->lat));
    const Vector3 tip = marker.position();
    EXPECT_LT((tip - expected).magnitude(), 1e-3f)
        << "marker tip (" << tip.x << ", " << tip.y << ", " << tip.z << "), map point ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
    // The marker's body (its +Y) stands out of the surface, not along it.
    const Vector3 outward = (tip - centre).normalized();
    EXPECT_GT(dot(marker.up(), outward), 0.999f);
    // And that side of the globe faces the camera, which looks along +Z.
    EXPECT_LT(outward.z, -0.5f);
}

} // namespace
} // namespace wb::test
