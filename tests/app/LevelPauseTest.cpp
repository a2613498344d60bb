// The shipped levels' pause over their creature: while paused with the walk and attacks held,
// the creature stays where it is, its clip does not move on, and the round's clock stands; the
// same key resumes and everything goes on from there.
#include "app/Game.h"
#include "app/GameComponents.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/components/AnimationStateMachine.h"
#include "round/PauseOverlay.h"
#include "round/Round.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace wb::test {
namespace {

using Change = ScriptedInput::Change;

struct LevelPause : ::testing::Test, ::testing::WithParamInterface<const char*> {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    void SetUp() override {
        registerGameComponents(registry);
        tw.world.services().setResources(&resources);
        tw.world.setSceneSource(loader.source());
    }
    void tap(Key k) {
        tw.input().at(tw.world.services().frameClock().frameCount() + 1, Change::tap(k));
    }
    struct Seen {
        Vector3 position;
        float clip;
        std::string state;
        float left;
        bool operator==(const Seen&) const = default;
    };
    Seen seen() {
        SceneObject* creature = tw.world.findObject(GetParam());
        auto* anim = creature->getComponent<AnimationStateMachine>();
        return {creature->transform().position(), anim->stateTime(), std::string(anim->stateName()),
                tw.world.findObject("Round")->getComponent<Round>()->secondsLeft()};
    }
};

TEST_P(LevelPause, FreezesTheCreatureItsClipAndTheClockWhileInputIsHeld) {
    std::string error;
    ASSERT_TRUE(tw.world.loadSceneNow(GetParam(), error)) << error;
    tw.input().hold(Key::ArrowUp);
    tw.input().setAxis("Vertical", 1);
    tw.input().setAxis("Horizontal", 0.4f);
    tw.steps(90);
    tap(Key::Escape);
    tw.step(); // the frame of the key still runs
    const Seen paused = seen();
    // Attacks, actions and the stance while paused: nothing of them reaches the level. (Space
    // and Enter press the overlay's selected button, as in the menu.)
    const std::uint64_t at = tw.world.services().frameClock().frameCount();
    for (std::uint64_t f = 5; f < 120; f += 20) {
        tw.input().at(at + f, Change::tapPointer(0));
        tw.input().at(at + f + 7, Change::tap(Key::KeyU));
        tw.input().at(at + f + 13, Change::tap(Key::Digit2));
    }
    for (int f = 0; f < 130; ++f) {
        tw.step();
        ASSERT_EQ(seen(), paused) << "frame " << f << " of the pause";
    }
    EXPECT_TRUE(tw.world.findObject("Pause")->getComponent<PauseOverlay>()->open());
    tap(Key::Escape);
    tw.step();
    EXPECT_EQ(seen(), paused) << "the key's frame is still paused";
    tw.step();
    const Seen resumed = seen();
    EXPECT_NE(resumed.position, paused.position) << "the walk goes on";
    EXPECT_NEAR(resumed.left, paused.left - 1 / 60.0f, 1e-4f);
    EXPECT_EQ(resumed.state, paused.state);
    // One frame on from where it stood; a looping clip that ends within that frame starts over.
    const bool wrapped = resumed.clip < paused.clip;
    EXPECT_LT(wrapped ? resumed.clip : resumed.clip - paused.clip, 0.05f) << "from where it stood";
    EXPECT_NE(resumed.clip, paused.clip);
}
INSTANTIATE_TEST_SUITE_P(Shipped, LevelPause, ::testing::Values("Wolf", "Ape"));

// An interstitial over the level is not paused: Escape closes it, and the game goes on.
TEST(LevelPauseUnderAnAd, EscapeClosesTheInterstitialFirst) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("wildbeast-pause-ad-" + std::to_string(::getpid()));
    GameOptions options;
    options.scene = "Wolf";
    options.realtime = false;
    options.adsMode = "fill:0.01";
    options.dataDir = dir.string();
    Game game(options, "[]");
    game.world().services().engineLog().capture(true);
    std::string error;
    ASSERT_TRUE(game.start(error)) << error;
    game.step();
    SimulatedAdConfig config = game.ads().config();
    config.waitForPlayer = true;
    game.ads().setConfig(config);
    auto ad = game.ads().createInterstitial("unit");
    ad->load({});
    for (int i = 0; i < 5000 && !ad->isLoaded(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    for (int i = 0; i < 600 && !game.adOverlay().covering(); ++i) {
        game.step();
    }
    ASSERT_TRUE(game.adOverlay().covering());
    ScriptedInput& in = game.world().services().scriptedInput();
    in.at(game.world().services().frameClock().frameCount() + 1, Change::tap(Key::Escape));
    for (int i = 0; i < 600 && game.adOverlay().covering(); ++i) {
        game.step();
        EXPECT_FALSE(game.world().services().play().paused());
    }
    EXPECT_FALSE(game.adOverlay().covering()) << "closed by Escape";
    for (int i = 0; i < 10; ++i) {
        game.step();
    }
    EXPECT_FALSE(game.world().services().play().paused()) << "and the game plays on";
    EXPECT_FALSE(game.world().findObject("Pause")->getComponent<PauseOverlay>()->open());
    fs::remove_all(dir);
}

} // namespace
} // namespace wb::test
