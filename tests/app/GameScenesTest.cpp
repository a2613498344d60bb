// The shipped scene files load with the game's registry, and a wrong button binding is refused
// with a message that names the file, the object and the field.
#include "app/GameComponents.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/SceneLoader.h"
#include "platform/components/AnimationStateMachine.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

struct Scenes : ::testing::Test {
    TestWorld tw;
    ComponentRegistry registry;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    void SetUp() override { registerGameComponents(registry); }
};

TEST_F(Scenes, EveryShippedSceneLoads) {
    for (const char* name : {"Start", "Menu", "Wolf", "Ape", "WolfPoses", "ApePoses"}) {
        std::string error;
        EXPECT_TRUE(loader.prepare(name, error)) << name << ": " << error;
    }
}

TEST_F(Scenes, UnknownOperationsAndTargetsAreRefused) {
    struct Case {
        const char* call;
        const char* target;
        const char* message;
    } cases[] = {
        {"openurl.ButtonMaybe", "Consent", R"(unknown operation "openurl.ButtonMaybe")"},
        {"openurl.ButtonNoNPA", "Nobody", R"(no object "Nobody" in this scene)"},
        {"SceneLink.Load", "Consent", R"(object "Consent" has no SceneLink)"},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({"objects": [
            {"name": "Consent", "components": [{"type": "openurl"}]},
            {"name": "Panel", "children": [{"name": "No", "components": [
                {"type": "UiButton", "fields": {"onClick": [{"object": ")") +
                           c.target + R"(", "call": ")" + c.call + R"("}]}}]}]}]})";
        std::string error;
        EXPECT_FALSE(loader.prepareText(text, "Panel.json", error)) << c.call;
        EXPECT_EQ(error,
                  std::string(R"(Panel.json: object "Panel/No", field "UiButton.onClick": )") +
                      c.message);
    }
}

// What each component needs of its scene. What the file can show (a sibling, a set reference, a
// declared clip) is checked at load and fails it with the file, object and field; what only
// the running world shows (a main camera, a reference whose target is destroyed) turns the
// component off with one warning. Either way no frame of an accepted scene crashes.
TEST_F(Scenes, UnmetNeedsFailTheLoadOrTurnTheComponentOff) {
    const std::string mover = R"({"type": "CapsuleMover"})";
    const std::string anim = R"({"type": "AnimationStateMachine"})";
    const std::string clips = R"({"type": "ClipPlayer", "fields": {"clips": [{"name": "idle"}]}})";
    const std::string sound = R"({"type": "SoundSource", "fields": {"clip": "sounds/footstep"}})";
    struct Case {
        std::string components;
        std::string refused; // the load's message after the object's place, "" when it loads
        std::string warning; // the one warning of the first frames, "" for none
    } cases[] = {
        {R"({"type": "Wolf_ctrl"})",
         R"(field "type": Wolf_ctrl needs AnimationStateMachine on the same object)", ""},
        {anim + R"(, {"type": "Wolf_ctrl"})",
         R"(field "type": Wolf_ctrl needs CapsuleMover on the same object)", ""},
        {anim + "," + mover + R"(, {"type": "Wolf_ctrl"})", "", ""},
        {mover + R"(, {"type": "Ape_beast_ctrl"})",
         R"(field "type": Ape_beast_ctrl needs AnimationStateMachine on the same object)", ""},
        {R"({"type": "animSpeed", "fields": {"clipName": "idle"}})",
         R"(field "type": animSpeed needs ClipPlayer on the same object)", ""},
        {clips + R"(, {"type": "animSpeed", "fields": {"clipName": "walk"}})",
         R"(field "animSpeed.clipName": the ClipPlayer of this object has no clip "walk")", ""},
        {clips + R"(, {"type": "animSpeed"})",
         R"(field "animSpeed.clipName": the ClipPlayer of this object has no clip "")", ""},
        {clips + R"(, {"type": "animSpeed", "fields": {"clipName": "idle"}})", "", ""},
        {sound + R"(, {"type": "footsteps", "fields": {"a": {"component": "T"}}})",
         R"(field "type": footsteps needs CapsuleMover on the same object)", ""},
        {R"({"type": "SoundSource"})",
         R"(field "SoundSource.clip": SoundSource needs this field set)", ""},
        {R"({"type": "SoundSource", "fields": {"clip": "sounds/nothing"}})",
         R"(field "SoundSource.clip": no sound "sounds/nothing" in the assets)", ""},
        {mover + R"(, {"type": "footsteps"})",
         R"(field "footsteps.a": footsteps needs this field set)", ""},
        {R"({"type": "LookAtCam"})", "", R"(LookAtCam on "T": no main camera; turned off)"},
        {R"({"type": "flashLight"})", "", ""},
    };
    for (const Case& c : cases) {
        std::string text = R"({"objects": [{"name": "T", "components": [)" + c.components + "]}]}";
        std::string error;
        World::ScenePlan plan = loader.prepareText(text, "Needs.json", error);
        if (!c.refused.empty()) {
            EXPECT_FALSE(plan) << c.components;
            EXPECT_EQ(error, R"(Needs.json: object "T", )" + c.refused);
            continue;
        }
        ASSERT_TRUE(plan) << c.components << ": " << error;
        tw.world.services().engineLog().clearCaptured();
        tw.world.loadSceneNow("Needs", plan);
        tw.steps(3);
        std::vector<std::string> warnings;
        for (const LogLine& line : tw.world.services().engineLog().captured()) {
            if (line.level == LogLevel::Warning) {
                warnings.push_back(line.text);
            }
        }
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings.empty()) << c.components << ": " << warnings.front();
        } else {
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning}) << c.components;
        }
    }
}

// A reference that was there at load can be destroyed during play: the footsteps lose their
// sound source and stop with one warning instead of reaching through a dead handle.
TEST_F(Scenes, FootstepsWhoseSoundIsDestroyedTurnOffOnce) {
    std::string text = R"({"objects": [
        {"name": "Sound", "components": [{"type": "SoundSource", "fields": {"clip": "sounds/footstep"}}]},
        {"name": "Wolf", "components": [{"type": "CapsuleMover"},
            {"type": "footsteps", "fields": {"a": {"component": "Sound"}}}]}]})";
    std::string error;
    World::ScenePlan plan = loader.prepareText(text, "Steps.json", error);
    ASSERT_TRUE(plan) << error;
    tw.world.loadSceneNow("Steps", plan);
    tw.steps(2);
    tw.world.findObject("Sound")->destroy();
    tw.steps(3);
    EXPECT_EQ(tw.countLogged(R"(footsteps on "Wolf": its sound source is gone; turned off)"), 1);
}

// A level's frame with its creature walking, running, switching stance and attacking, while the
// animation controller plays, fades and reports events: nothing is allocated once the first
// laps of the clips have run.
TEST_F(Scenes, ALevelFrameWithAnimationAllocatesNothing) {
    struct Sink final : AnimationEventSink {
        int events = 0;
        void onAnimationEvent(SceneObject&, std::string_view) override { ++events; }
    } sink;
    for (const char* name : {"Wolf", "Ape"}) {
        tw.world.services().setResources(&resources);
        tw.world.setSceneSource(loader.source());
        tw.world.services().animation().setEventSink(&sink);
        std::string error;
        ASSERT_TRUE(tw.world.loadSceneNow(name, error)) << error;
        auto& in = tw.input();
        in.hold(Key::ArrowUp);
        in.setAxis("Vertical", 1);
        in.setAxis("Horizontal", 0.3f);
        // Taps of each attack and stance switches, queued before any frame is counted.
        using Change = ScriptedInput::Change;
        const std::uint64_t start = tw.world.services().frameClock().frameCount() + 1;
        for (std::uint64_t f = 0; f < 1200; ++f) {
            if (f % 90 == 10) {
                in.at(start + f, Change::tapPointer(static_cast<int>(f / 90 % 3)));
            }
            if (f % 240 == 120) {
                in.at(start + f, Change::tap(Key::Digit2));
            }
            if (f % 240 == 0) {
                in.at(start + f, Change::tap(Key::Digit1));
            }
        }
        auto play = [&](int frames) { tw.steps(frames); };
        play(600);
        const int eventsBefore = sink.events;
        AllocationCounter counter;
        play(600);
        EXPECT_EQ(counter.count(), 0u) << name;
        EXPECT_GT(sink.events, eventsBefore) << name << ": the actions' events were reported";
        SceneObject* creature = tw.world.findObject(name);
        ASSERT_NE(creature, nullptr);
        EXPECT_FALSE(creature->getComponent<AnimationStateMachine>()->stateName().empty());
        tw.world.services().animation().setEventSink(nullptr);
    }
}

} // namespace
} // namespace wb::test
