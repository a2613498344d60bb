// The shipped controllers turn the creatures' codes into states as the game needs them: every
// stance and locomotion code its state, every one-shot code its action for the whole clip even
// though the code lasts one frame, then back to the locomotion the parameters ask for; and the
// machine's rules (events, interruptions, cross-fades, the fall) on a small controller of its own,
// played by the world's step as by a playback of its own.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationControllerReader.h"
#include "engine/animation/AnimationEventSink.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/resources/DirectoryResources.h"
#include "platform/components/AnimationStateMachine.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace wb::test {
namespace {

struct ShippedController : ::testing::Test {
    TestWorld tw;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    AnimationStateMachine* machine = nullptr;

    void make(const char* controller) {
        tw.world.services().setResources(&resources);
        tw.scene("Level", [&](World& w) {
            machine = &w.createObject("Creature").addComponent<AnimationStateMachine>();
            machine->controller = controller;
            machine->setInteger("battle", 0);
            machine->setInteger("moving", 0);
        });
    }
    // One frame in which the creature's controller wrote these parameters.
    std::string frame(int battle, int moving) {
        machine->setInteger("battle", battle);
        machine->setInteger("moving", moving);
        tw.step();
        return std::string(machine->stateName());
    }
    float clipLength() const {
        const AnimationController* c = tw.world.services().animation().controllerOf(*machine);
        return c->states[static_cast<std::size_t>(c->findState(machine->stateName()))].length;
    }
};

// Machines that play nothing (no controller) are left out of the step once looked up; those
// around them, one that wakes later and one made later still play.
TEST(AnimationSystem, MachinesThatPlayNothingLeaveTheOthersPlaying) {
    TestWorld tw;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    tw.world.services().setResources(&resources);
    AnimationStateMachine* first = nullptr;
    AnimationStateMachine* silent = nullptr;
    AnimationStateMachine* sleeper = nullptr;
    const auto playing = [&](World& w, const char* name) {
        auto& m = w.createObject(name).addComponent<AnimationStateMachine>();
        m.controller = "animation/Wolf";
        return &m;
    };
    tw.scene("Level", [&](World& w) {
        first = playing(w, "First");
        silent = &w.createObject("Silent").addComponent<AnimationStateMachine>();
        sleeper = playing(w, "Sleeper");
        sleeper->object().setActive(false);
    });
    tw.steps(2);
    EXPECT_EQ(first->stateName(), "idle");
    EXPECT_EQ(silent->stateName(), "");
    EXPECT_EQ(sleeper->stateName(), "") << "asleep: not looked up yet";
    sleeper->object().setActive(true);
    tw.world.beginBuild();
    AnimationStateMachine* late = playing(tw.world, "Late");
    tw.world.endBuild();
    tw.step();
    for (const AnimationStateMachine* m : {first, sleeper, late}) {
        EXPECT_EQ(m->stateName(), "idle") << m->object().name();
    }
    silent->object().destroy();
    first->setInteger("moving", 1);
    tw.steps(2);
    EXPECT_EQ(first->stateName(), "walk") << "after a machine left the step";
}

struct Locomotion {
    int battle, moving;
    const char* state;
};
const Locomotion kLocomotion[] = {
    {0, 0, "idle"},       {0, 1, "walk"},      {1, 2, "battleRun"},
    {1, 0, "battleIdle"}, {0, 2, "battleRun"}, // the wolf's run before the stance is first chosen
    {1, 1, "walk"},
};

struct Action {
    int code;
    const char* state;
};
const Action kWolfActions[] = {{3, "bite"},    {4, "swipe"}, {5, "howl"}, {6, "kick"},  {7, "jump"},
                               {10, "pounce"}, {11, "rear"}, {12, "dig"}, {13, "shake"}};
const Action kApeActions[] = {{3, "punch"},     {4, "swipe"},     {6, "slam"},    {7, "jump"},
                              {8, "chestBeat"}, {9, "roar"},      {10, "kick"},   {11, "stomp"},
                              {12, "throw"},    {13, "uppercut"}, {16, "crouch"}, {20, "leap"}};

void expectLocomotion(ShippedController& t) {
    for (const Locomotion& l : kLocomotion) {
        // Twice: the first frame may still be leaving the previous state's action.
        t.frame(l.battle, l.moving);
        EXPECT_EQ(t.frame(l.battle, l.moving), l.state) << l.battle << "/" << l.moving;
    }
}

// The code for one frame, then the walk code: the action plays its whole clip, then walks.
void expectActions(ShippedController& t, std::span<const Action> actions) {
    for (const Action& a : actions) {
        t.frame(0, 0);
        t.frame(0, 0);
        ASSERT_EQ(t.frame(0, a.code), a.state) << a.code;
        const float length = t.clipLength();
        int frames = 1;
        while (t.frame(0, 1) == a.state && frames < 1000) {
            ++frames;
        }
        // The clip's length in frames, give or take the frame it ends in.
        EXPECT_NEAR(frames, length * 60, 1.01) << a.state;
        EXPECT_EQ(t.machine->stateName(), "walk") << "after " << a.state;
    }
}

// A crowd in which one creature goes and another comes every frame: each machine alive keeps its
// own entry (its controller found through it, its clip time moving on) while the entries of
// those gone wait to be closed, and after they are.
TEST(AnimationCrowd, MachinesThatComeAndGoLeaveTheOthersTheirEntries) {
    TestWorld tw;
    DirectoryResources resources{WB_ASSET_DIR, tw.world.services().engineLog()};
    tw.world.services().setResources(&resources);
    std::vector<SceneObject*> crowd;
    const auto add = [&](World& w) {
        SceneObject& o = w.createObject("Creature");
        auto& m = o.addComponent<AnimationStateMachine>();
        m.controller = "animation/Wolf";
        m.setInteger("moving", 1);
        crowd.push_back(&o);
    };
    tw.scene("Level", [&](World& w) {
        for (int i = 0; i < 12; ++i) {
            add(w);
        }
    });
    tw.step();
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        // From the front, the middle and the back in turn.
        const std::size_t gone = static_cast<std::size_t>(frame * 5) % crowd.size();
        crowd[gone]->destroy();
        crowd.erase(crowd.begin() + static_cast<std::ptrdiff_t>(gone));
        add(tw.world);
        std::vector<float> before;
        for (SceneObject* o : crowd) {
            before.push_back(o->getComponent<AnimationStateMachine>()->stateTime());
        }
        tw.step();
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            const auto& m = *crowd[i]->getComponent<AnimationStateMachine>();
            EXPECT_NE(tw.world.services().animation().controllerOf(m), nullptr) << i;
            EXPECT_EQ(m.stateName(), "walk") << i;
            if (i + 1 < crowd.size()) {
                EXPECT_NE(m.stateTime(), before[i]) << i; // on, or wrapped round the loop
            }
        }
    }
}

TEST_F(ShippedController, WolfStancesAndCodes) {
    make("animation/Wolf");
    tw.step();
    EXPECT_EQ(machine->stateName(), "idle");
    expectLocomotion(*this);
    expectActions(*this, kWolfActions);
}

TEST_F(ShippedController, ApeStancesAndCodes) {
    make("animation/ApeBeast");
    expectLocomotion(*this);
    expectActions(*this, kApeActions);
}

TEST_F(ShippedController, ActionEndsInTheStanceChosenMeanwhile) {
    make("animation/Wolf");
    frame(0, 0);
    ASSERT_EQ(frame(0, 3), "bite");
    // The battle switch during the bite: the bite goes on, then the battle stance shows.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(frame(1, 0), "bite");
    }
    // A code for another action while the bite may not be cut is not taken.
    EXPECT_EQ(frame(1, 4), "bite");
    while (frame(1, 0) == "bite") {
    }
    EXPECT_EQ(machine->stateName(), "battleIdle");
    // Back to calm.
    frame(0, 0);
    EXPECT_EQ(frame(0, 0), "idle");
}

TEST_F(ShippedController, AHeldCodeRepeatsItsActionAfterEachEnd) {
    // The ape writes 7 in every frame "Jump" is held on the ground.
    make("animation/ApeBeast");
    std::vector<float> starts;
    for (int f = 0; f < 150; ++f) {
        frame(0, 7);
        if (machine->stateName() == "jump" && machine->stateTime() == 0) {
            starts.push_back(f / 60.0f);
        }
    }
    ASSERT_GE(starts.size(), 2u);
    EXPECT_NEAR(starts[1] - starts[0], 0.9f, 1.5f / 60);
}

// A small controller of our own on a model with two clips.
// The step tries a machine's transitions again only when its state, a parameter or its ground
// changed since they last took none; what it shows must not differ from a playback that tries
// them every frame, whatever the codes do: repeated, changed while the machine is disabled,
// changed and set back within a frame, or joined by a parameter no transition reads.
TEST_F(ShippedController, KeptVerdictsShowWhatTryingEveryFrameShows) {
    make("animation/Wolf");
    struct Frame {
        int battle, moving;
        bool enabled = true;
        bool flicker = false; // moving written as 9 first, then as given
    };
    std::vector<Frame> frames;
    const Frame script[] = {{0, 0},
                            {0, 1},
                            {0, 1},
                            {1, 2},
                            {1, 2},
                            {1, 0},
                            {1, 3},
                            {1, 0},
                            {0, 1, false},
                            {0, 0, false},
                            {1, 2, false},
                            {1, 2},
                            {1, 2, true, true},
                            {0, 0},
                            {0, 0, true, true},
                            {0, 12},
                            {0, 0}};
    for (const Frame& f : script) {
        // Each for long enough that actions end and the step settles in the stance.
        frames.insert(frames.end(), 40, f);
    }
    StateMachinePlayback reference;
    const AnimationController* c = nullptr;
    int i = 0;
    for (const Frame& f : frames) {
        if (f.flicker) {
            machine->setInteger("moving", 9);
        }
        if (i == 300) {
            machine->setInteger("unread", 1);
        }
        machine->setEnabled(f.enabled);
        frame(f.battle, f.moving);
        c = c != nullptr ? c : tw.world.services().animation().controllerOf(*machine);
        ASSERT_NE(c, nullptr);
        if (f.enabled) {
            reference.advance(*c, *machine, true, TestWorld::kFrameTime, nullptr);
        }
        ASSERT_EQ(machine->stateName(), c->states[static_cast<std::size_t>(reference.state())].name)
            << "frame " << i;
        ASSERT_EQ(machine->stateTime(), reference.time()) << "frame " << i;
        ++i;
    }
}

struct Rules : ::testing::Test {
    std::shared_ptr<ModelAsset> model = [] {
        auto m = std::make_shared<ModelAsset>();
        m->clips.push_back({"loop", 1.0f, {}});
        m->clips.push_back({"hit", 0.5f, {}});
        return m;
    }();
    TestWorld tw;
    AnimationStateMachine* machine = nullptr;

    std::shared_ptr<AnimationController> read(const std::string& json, std::string& error) {
        return AnimationControllerReader::read(
            json, [&](const std::string& path) { return path == "m" ? model : nullptr; }, error);
    }
};

const char* kRules = R"({"model": "m", "states": [
    {"name": "idle", "clip": "loop", "speed": 2, "events": [{"time": 0.0, "name": "start"},
                                                            {"time": 0.9, "name": "late"}]},
    {"name": "hit", "clip": "hit", "loop": false, "events": [{"time": 0.25, "name": "smack"}]},
    {"name": "block", "clip": "hit", "loop": false, "interruptible": false},
    {"name": "fall", "clip": "loop"}],
  "transitions": [
    {"from": "*", "to": "hit", "when": [["moving", "==", 3]], "fade": 0.1},
    {"from": "*", "to": "block", "when": [["moving", ">=", 4], ["moving", "<", 6]], "fade": 0},
    {"from": "idle", "to": "fall", "airborne": 0.15},
    {"from": "fall", "to": "idle", "grounded": true}]})";

struct Recorder final : StateMachinePlayback::EventListener {
    std::vector<std::string> names;
    void event(const ControllerEvent& e) override { names.push_back(e.name); }
};

TEST_F(Rules, EventsInterruptionsFadesAndTheGround) {
    std::string error;
    auto c = read(kRules, error);
    ASSERT_TRUE(c) << error;
    tw.scene("Rules", [&](World& w) {
        machine = &w.createObject("M").addComponent<AnimationStateMachine>();
    });
    StateMachinePlayback p;
    Recorder events;
    const float dt = 0.1f;
    auto step = [&](int moving, bool grounded = true) {
        machine->setInteger("moving", moving);
        p.advance(*c, *machine, grounded, dt, &events);
        return c->states[static_cast<std::size_t>(p.state())].name;
    };
    // idle plays at twice the clip's speed and wraps: two laps in ten frames, each event once
    // per lap (the one at 0 as a lap begins).
    for (int i = 0; i < 10; ++i) {
        step(0);
    }
    EXPECT_EQ(events.names, (std::vector<std::string>{"start", "late", "start", "late"}));

    // A one-frame trigger: hit starts at 0 and fades in over 0.1 s from idle.
    events.names.clear();
    EXPECT_EQ(step(3), "hit");
    AnimationPlayhead head = p.playhead(*c);
    EXPECT_EQ(head.clip, 1);
    EXPECT_EQ(head.fromClip, 0);
    EXPECT_FLOAT_EQ(head.weight, 0.0f);
    EXPECT_EQ(step(0), "hit");
    EXPECT_EQ(p.playhead(*c).fromClip, -1) << "the fade is over after its 0.1 s";
    // An interruptible action may be cut by another code.
    EXPECT_EQ(step(5), "block");
    EXPECT_EQ(events.names, std::vector<std::string>{}) << "hit was cut before its smack";
    // A block may not be cut: codes are ignored until its clip ends, then it goes to the start.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(step(3), "block") << i;
    }
    EXPECT_EQ(step(0), "idle");

    // Off the ground: a moment's bump stays idle, a longer time in the air falls; landing ends it.
    EXPECT_EQ(step(0, false), "idle");
    EXPECT_EQ(step(0, false), "fall");
    EXPECT_EQ(step(0, false), "fall");
    EXPECT_EQ(step(0, true), "idle");
}

// A playback told it is settled (as the step tells it) moves as one that tries the transitions
// every frame, through codes held and changed, and the ground left and found again.
TEST_F(Rules, ASettledPlaybackMovesAsOneThatTriesEveryFrame) {
    std::string error;
    auto c = read(kRules, error);
    ASSERT_TRUE(c) << error;
    tw.scene("Rules", [&](World& w) {
        machine = &w.createObject("M").addComponent<AnimationStateMachine>();
    });
    StateMachinePlayback kept, tried;
    bool settled = false;
    const std::pair<int, bool> script[] = {{0, true}, {3, true}, {0, true},  {0, false},
                                           {0, true}, {5, true}, {0, false}, {4, true}};
    int i = 0;
    for (const auto& [moving, grounded] : script) {
        for (int n = 0; n < 12; ++n, ++i) {
            machine->setInteger("moving", moving);
            const bool changed = machine->takeParameterChange();
            settled = kept.advance(*c, *machine, grounded, 0.05f, nullptr, settled && !changed);
            tried.advance(*c, *machine, grounded, 0.05f, nullptr);
            ASSERT_EQ(kept.state(), tried.state()) << "frame " << i;
            ASSERT_EQ(kept.time(), tried.time()) << "frame " << i;
            const AnimationPlayhead a = kept.playhead(*c), b = tried.playhead(*c);
            ASSERT_EQ(a.fromClip, b.fromClip) << "frame " << i;
            ASSERT_EQ(a.weight, b.weight) << "frame " << i;
        }
    }
}

// The step plays a machine as a playback of its own does, whether a frame only moves a looping
// clip on (most frames of a crowd, which the step takes a short way) or does more: the events of
// a looping state reach the sink lap after lap, and fades, actions and interruptions show alike.
TEST_F(Rules, TheStepPlaysAMachineAsAPlaybackDoes) {
    std::string error;
    std::shared_ptr<const AnimationController> c = read(kRules, error);
    ASSERT_TRUE(c) << error;
    struct OneController final : ResourceStore {
        std::shared_ptr<const AnimationController> controller;
        std::shared_ptr<const Asset> loadAsset(std::string_view path) override {
            return path == "rules" ? controller : nullptr;
        }
    } store;
    store.controller = c;
    struct Heard final : AnimationEventSink {
        std::vector<std::string> names;
        void onAnimationEvent(SceneObject&, std::string_view name) override {
            names.emplace_back(name);
        }
    } sink;
    tw.world.services().setResources(&store);
    tw.world.services().animation().setEventSink(&sink);
    tw.scene("Rules", [&](World& w) {
        machine = &w.createObject("M").addComponent<AnimationStateMachine>();
        machine->controller = "rules";
    });
    StateMachinePlayback reference;
    Recorder heard;
    const std::pair<int, int> script[] = {{0, 200}, {3, 1}, {0, 60}, {5, 1}, {0, 80}, {3, 2}};
    int i = 0;
    for (const auto& [moving, frames] : script) {
        for (int n = 0; n < frames; ++n, ++i) {
            machine->setInteger("moving", moving);
            tw.step();
            reference.advance(*c, *machine, true, TestWorld::kFrameTime, &heard);
            const AnimationPlayhead shown = machine->playhead(), head = reference.playhead(*c);
            ASSERT_EQ(shown.state, head.state) << "frame " << i;
            ASSERT_EQ(shown.time, head.time) << "frame " << i;
            ASSERT_EQ(shown.fromClip, head.fromClip) << "frame " << i;
            ASSERT_EQ(shown.fromTime, head.fromTime) << "frame " << i;
            ASSERT_EQ(shown.weight, head.weight) << "frame " << i;
            ASSERT_EQ(sink.names, heard.names) << "frame " << i;
        }
    }
    EXPECT_GE(std::count(heard.names.begin(), heard.names.end(), "late"), 6);
}

// A state with a stride plays at the ground speed over its stride, within its limits, and
// backwards (wrapping through the clip's start) while the creature backs up; one without plays
// at its speed whatever the ground does.
TEST_F(Rules, AStrideStatePlaysAtTheRateTheGroundSpeedAsks) {
    std::string error;
    auto c = read(R"({"model": "m", "states": [
        {"name": "walk", "clip": "loop", "strideSpeed": 6},
        {"name": "still", "clip": "loop", "speed": 2}]})",
                  error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->hasStrides);
    tw.scene("Rules", [&](World& w) {
        machine = &w.createObject("M").addComponent<AnimationStateMachine>();
    });
    const ControllerState& walk = c->states[0];
    const ControllerState& still = c->states[1];
    struct Case {
        float ground, walkRate;
    } cases[] = {{6, 1},
                 {3, 0.5f},
                 {12, 2},
                 {0, StateMachinePlayback::kMinStrideRate},
                 {60, StateMachinePlayback::kMaxStrideRate},
                 {-6, -1},
                 {-1, -0.25f}};
    StateMachinePlayback p;
    for (const Case& k : cases) {
        p.setGroundSpeed(k.ground);
        EXPECT_FLOAT_EQ(p.rateOf(walk), k.walkRate) << "ground speed " << k.ground;
        EXPECT_FLOAT_EQ(p.rateOf(still), 2.0f) << "ground speed " << k.ground;
    }
    // Half a second at 3 m/s is a quarter of the clip; then 0.35 s backwards at 6 m/s passes
    // through its start to 0.9.
    p.begin(*c);
    p.setGroundSpeed(3);
    for (int i = 0; i < 5; ++i) {
        p.advance(*c, *machine, true, 0.1f, nullptr);
    }
    EXPECT_NEAR(p.time(), 0.25f, 1e-5f);
    p.setGroundSpeed(-6);
    p.advance(*c, *machine, true, 0.35f, nullptr);
    EXPECT_NEAR(p.time(), 0.9f, 1e-5f);
    EXPECT_GE(p.time(), 0.0f);
}

TEST_F(Rules, AControllerThatDoesNotFitRefusesToLoad) {
    const std::pair<const char*, const char*> bad[] = {
        {R"({"model": "x", "states": [{"name": "a", "clip": "loop"}]})", "no model \"x\""},
        {R"({"model": "m", "states": [{"name": "a", "clip": "run"}]})", "no clip \"run\""},
        {R"({"model": "m", "states": [{"name": "a", "clip": "loop"}], "start": "b"})",
         "no state \"b\""},
        {R"({"model": "m", "states": [{"name": "a", "clip": "loop"}, {"name": "a", "clip": "hit"}]})",
         "named twice"},
        {R"({"model": "m", "states": [{"name": "a", "clip": "loop", "looping": true}]})",
         "unknown member \"looping\""},
        {R"({"model": "m", "states": [{"name": "a", "clip": "loop"}],
             "transitions": [{"from": "*", "to": "a", "when": [["moving", "=", 1]]}]})",
         "[parameter, operator, integer]"},
        {R"({"model": "m", "states": [{"name": "a", "clip": "hit",
             "events": [{"time": 0.7, "name": "late"}]}]})",
         "within the clip"},
        {R"({"model": "m", "states": [{"name": "a", "clip": "hit",
             "events": [{"time": 0.2, "name": "hit", "reach": 0}]}]})",
         "\"reach\": metres above 0"},
        {R"({"model": "m", "states": [{"name": "a", "clip": "hit",
             "events": [{"time": 0.2, "name": "hit", "reach": "far"}]}]})",
         "\"reach\": metres above 0"},
        {R"({"model": "m", "states": []})", "at least one state"},
        {R"({"model": "m", "states": [{"name": "a", "clip": "loop", "strideSpeed": 0}]})",
         "\"strideSpeed\" must be a positive number"},
        {R"({"model": "m", "states": [{"name": "a", "clip": "hit", "loop": false,
             "strideSpeed": 2}]})",
         "only a looping clip has a stride"},
    };
    for (const auto& [json, why] : bad) {
        std::string error;
        EXPECT_FALSE(read(json, error)) << json;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

// A controller is bounded as every JSON file is (its nesting before it is parsed), and in what
// each machine tries every frame: at most 1024 states and 4096 transitions, their names looked up
// once each, however many there are.
TEST_F(Rules, ControllersAreBoundedInDepthStatesAndTransitions) {
    auto states = [](std::size_t n) {
        std::string json = R"({"model": "m", "states": [)";
        for (std::size_t i = 0; i < n; ++i) {
            json += (i ? ", " : "") + std::string(R"({"name": "s)") + std::to_string(i) +
                    R"(", "clip": "loop"})";
        }
        return json + "]";
    };
    auto transitions = [](std::size_t n) {
        std::string json = R"(, "transitions": [)";
        for (std::size_t i = 0; i < n; ++i) {
            json += (i ? ", " : "") + std::string(R"({"from": "s0", "to": "s)") +
                    std::to_string(i % 1024) + R"("})";
        }
        return json + "]";
    };
    const std::pair<std::string, std::string> cases[] = {
        {R"({"model": "m", "states": )" + std::string(65, '[') + std::string(65, ']') + "}",
         "nested too deep at line 1, column 89 (more than 64 levels of lists and objects)"},
        {states(1025) + "}", "more than 1024 states (the most a controller may have)"},
        {states(1024) + transitions(4097) + "}",
         "more than 4096 transitions (the most a controller may have)"},
        {states(1024) + transitions(4096) + R"(, "start": "s1023"})", ""},
    };
    for (const auto& [json, why] : cases) {
        std::string error;
        auto controller = read(json, error);
        EXPECT_EQ(error, why);
        if (why.empty()) {
            ASSERT_TRUE(controller);
            EXPECT_EQ(controller->start, 1023);
            EXPECT_EQ(controller->transitions.back().to, 4095 % 1024);
        }
    }
}

} // namespace
} // namespace wb::test
