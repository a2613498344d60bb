// The trace writes every state once, then only what changed: each kind of state shows up in the
// line of the frame in which it changes, and nothing else does.
#include "app/Trace.h"
#include "engine/resources/DirectoryResources.h"
#include "hunt/HuntTarget.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/LightSource.h"
#include "platform/components/SoundSource.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiTextField.h"
#include "round/Round.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace wb {
namespace {

using nlohmann::json;

// The fixture builds one small scene with a part for each kind of state under test. The raw
// pointers reach into the world held by `tw`, so they are valid only as long as the object they
// point to. One `trace` serves the whole test because it compares each frame with what it wrote
// before; a second Trace would begin again with a full line.
struct TracedScene : ::testing::Test {
    test::TestWorld tw;
    Trace trace;
    SceneObject* panel = nullptr;
    UiButton* no = nullptr;
    UiButton* yes = nullptr;
    UiTextField* field = nullptr;
    LightSource* lamp = nullptr;
    SoundSource* speaker = nullptr;
    AnimationStateMachine* beast = nullptr;
    UiEventSystem* events = nullptr;
    SceneObject* secondTwin = nullptr;

    void SetUp() override {
        tw.scene("Start", [&](World& w) {
            panel = &w.createObject("GDPRPanel");
            yes = &w.createObject("Yes", panel).addComponent<UiButton>();
            no = &w.createObject("No", panel).addComponent<UiButton>();
            // Hiding the panel leaves the children's own flags alone, so showing it later changes
            // the state of one object, not three.
            panel->setActive(false);
            field = &w.createObject("Field").addComponent<UiTextField>();
            lamp = &w.createObject("Lamp").addComponent<LightSource>();
            speaker = &w.createObject("Speaker").addComponent<SoundSource>();
            // The clip must outlast the test. About seven frames of 1/60 s follow `play()`, far
            // less than a second. If the sound ended sooner, "Speaker" would turn up in the line
            // of a later change and break the count of one object per line.
            auto clip = std::make_shared<SoundClip>();
            clip->samples.assign(SoundClip::kSampleRate, 0.0f); // a second
            speaker->setClip(clip);
            beast = &w.createObject("Beast").addComponent<AnimationStateMachine>();
            // Two root objects share a name so that the trace has to tell their paths apart: the
            // second becomes "Twin#2".
            w.createObject("Twin");
            secondTwin = &w.createObject("Twin");
            events = &w.createObject("EventSystem").addComponent<UiEventSystem>();
            events->firstSelected = yes->object().ref();
        });
    }
    // Runs one frame, then takes its line. Each call uses up the pending changes, so a test makes
    // its change first and calls this once to see it.
    json next() {
        tw.step();
        return json::parse(trace.line(tw.world));
    }
    // Comparing the whole key set, not single keys, makes an unexpected extra key fail too.
    static std::set<std::string> keys(const json& j) {
        std::set<std::string> k;
        for (auto& [key, value] : j.items()) {
            k.insert(key);
        }
        return k;
    }
};

TEST_F(TracedScene, FirstLineHasEverythingThenOnlyChangesAppear) {
    json first = next();
    EXPECT_EQ(first["frame"], 0);
    EXPECT_EQ(first["scene"], "Start");
    EXPECT_EQ(first["selected"], "GDPRPanel/Yes");
    const json& o = first["objects"];
    for (const char* path : {"GDPRPanel", "GDPRPanel/Yes", "GDPRPanel/No", "Field", "Lamp",
                             "Speaker", "Beast", "Twin", "Twin#2", "EventSystem"}) {
        EXPECT_TRUE(o.contains(path)) << path;
    }
    EXPECT_EQ(o["GDPRPanel"]["active"], false);
    EXPECT_EQ(o["GDPRPanel/No"]["active"], true) << "the object's own flag";
    EXPECT_EQ(o["Lamp"]["light"], true);
    EXPECT_EQ(o["Speaker"]["sound"], false);
    EXPECT_EQ(o["Field"]["text"], "");
    EXPECT_EQ(o["Field"]["editing"], false);
    EXPECT_EQ(o["Beast"]["p"], json::parse("[0,0,0]"));
    EXPECT_EQ(o["Beast"]["e"], json::parse("[0,0,0]"));

    EXPECT_EQ(keys(next()), (std::set<std::string>{"frame", "time"})) << "nothing changed";

    struct Change {
        const char* what;
        std::function<void()> make;
        const char* path; // the one object whose state changes, or nullptr
        const char* key;  // and the key that shows it
        json value;
    };
    // The rows run in order on the same world and their effects add up. Each change is made after
    // the previous line was taken, so a line holds its own row's change and none of the earlier
    // ones.
    const Change changes[] = {
        {"panel shown", [&] { panel->setActive(true); }, "GDPRPanel", "active", true},
        {"light off", [&] { lamp->setEnabled(false); }, "Lamp", "light", false},
        {"sound playing", [&] { speaker->play(); }, "Speaker", "sound", true},
        {"typed text", [&] { field->text = "de"; }, "Field", "text", "de"},
        {"parameter", [&] { beast->setInteger("moving", 2); }, "Beast", "params",
         json::parse(R"({"moving":2})")},
        {"moved",
         [&] {
             beast->transform().setPosition({1.5f, 0, -2});
         },
         "Beast", "p", json::parse("[1.5,0,-2]")},
        {"turned",
         [&] {
             beast->transform().rotate({0, 30, 0});
         },
         "Beast", "e", json::parse("[0,30,0]")},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        json line = next();
        ASSERT_TRUE(line.contains("objects"));
        EXPECT_EQ(line["objects"].size(), 1u) << line;
        // `line` is not const, so a missing path or key yields null here and the checks below fail
        // with the line printed.
        const json& shown = line["objects"][c.path][c.key];
        if (c.value.is_array()) { // positions and angles: read back through a rotation
            // Sizes must match before the loop indexes both arrays.
            ASSERT_EQ(shown.size(), c.value.size()) << line;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                EXPECT_NEAR(shown[i].get<double>(), c.value[i].get<double>(), 1e-4) << line;
            }
        } else {
            EXPECT_EQ(shown, c.value) << line;
        }
    }

    // The selection is a key of the line itself, not of an object, so moving it from Yes to No
    // must not bring in "objects".
    events->setSelected(&no->object());
    json selected = next();
    EXPECT_EQ(keys(selected), (std::set<std::string>{"frame", "time", "selected"}));
    EXPECT_EQ(selected["selected"], "GDPRPanel/No");

    // A destroyed object is listed by path under "gone", and its twin keeps the path "Twin"
    // without being written again.
    secondTwin->destroy();
    json gone = next();
    EXPECT_EQ(gone["gone"], json::parse(R"(["Twin#2"])"));
    EXPECT_FALSE(gone.contains("objects"));
}

// A machine that plays a controller shows its state and clip time: in every line while the clip
// runs, and the state's name from the frame its code comes.
TEST(TracedAnimation, TheStateAndItsTimeAppearWhenTheyChange) {
    test::TestWorld tw;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    // The resources are set before the scene is built, so they are in place when the machine needs
    // its controller.
    tw.world.services().setResources(&resources);
    AnimationStateMachine* wolf = nullptr;
    tw.scene("Level", [&](World& w) {
        wolf = &w.createObject("Wolf").addComponent<AnimationStateMachine>();
        wolf->controller = "animation/Wolf";
    });
    Trace trace;
    auto next = [&] {
        tw.step();
        return json::parse(trace.line(tw.world));
    };
    // The first frame has played a frame of the start state's clip.
    json first = next();
    EXPECT_EQ(first["objects"]["Wolf"]["anim"]["state"], "idle");
    EXPECT_FLOAT_EQ(first["objects"]["Wolf"]["anim"]["time"].get<float>(), 1.0f / 60);
    json second = next();
    // Only the clip time moved, yet the object comes with all five of its keys: the trace leaves
    // out unchanged objects, not unchanged keys of a changed object.
    EXPECT_EQ(second["objects"]["Wolf"].size(), 5u) << "the whole state, as for any change";
    EXPECT_FLOAT_EQ(second["objects"]["Wolf"]["anim"]["time"].get<float>(), 2.0f / 60);
    wolf->setInteger("moving", 3);
    // The switch to the new state happens within this frame and its clip starts at 0; the frame's
    // 1/60 s is not added yet.
    EXPECT_EQ(next()["objects"]["Wolf"]["anim"], json::parse(R"({"state":"bite","time":0})"));
}

TEST(TracedHunt, APreyOrTargetWritesItsStateAndEachChangeOfIt) {
    struct Target final : HuntTarget {
        const char* state = "wander";
        bool done() const override { return false; }
        const char* stateName() const override { return state; }
    };
    test::TestWorld tw;
    Target* hare = nullptr;
    tw.scene("Level", [&](World& w) { hare = &w.createObject("Hare").addComponent<Target>(); });
    Trace trace;
    auto next = [&] {
        tw.step();
        return json::parse(trace.line(tw.world));
    };
    EXPECT_EQ(next()["objects"]["Hare"]["target"], json::parse(R"({"state":"wander"})"));
    EXPECT_FALSE(next().contains("objects")) << "nothing changed";
    hare->state = "flee";
    EXPECT_EQ(next()["objects"]["Hare"]["target"], json::parse(R"({"state":"flee"})"));
}

// A level's round tells its state, time left and score in every line while its clock runs; a
// paused round's line leaves it out (nothing changed) after the one that says "paused".
TEST(TracedRound, StateTimeAndScore) {
    test::TestWorld tw;
    Round* round = nullptr;
    tw.scene("Level", [&](World& w) {
        round = &w.createObject("Round").addComponent<Round>();
        round->timeLimit = 1.0f;
    });
    Trace trace;
    auto next = [&] {
        tw.step();
        return json::parse(trace.line(tw.world));
    };
    EXPECT_EQ(next()["objects"]["Round"]["round"],
              json::parse(R"({"state":"playing","left":0.98333335,"score":0,"of":0})"));
    tw.world.services().play().pause();
    EXPECT_EQ(next()["objects"]["Round"]["round"]["state"], "paused");
    EXPECT_FALSE(next().contains("objects"));
    tw.world.services().play().resume();
    next();
    for (int i = 0; i < 60; ++i) {
        next();
    }
    EXPECT_EQ(round->state(), Round::State::Over);
    Trace fresh; // its first line writes everything
    EXPECT_EQ(json::parse(fresh.line(tw.world))["objects"]["Round"]["round"],
              json::parse(R"({"state":"over","left":0,"score":0,"of":0})"));
}

} // namespace
} // namespace wb
