// The frame loop's order of moments, deferred destruction, handles, searches and scene loads.
#include "engine/scenes/Scene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace wb::test {
namespace {

// Writes each lifecycle moment as "tag.moment" into a list shared by the test's recorders, so a
// single comparison checks both which steps ran and how they interleave across objects.
class Recorder : public Component {
public:
    std::string tag;
    std::vector<std::string>* out = nullptr;
    // Uses `out` without a null check, so the list must be set before the first moment, the
    // creation step, reaches the component.
    void note(const char* moment) { out->push_back(tag + "." + moment); }
    void onCreate() override { note("create"); }
    void onEnabled() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onDisabled() override { note("disable"); }
};

// The tag and list are set only after addComponent returns. Callers therefore add recorders inside
// a scene plan or between beginBuild and endBuild, which hold the creation step back until the
// build ends.
Recorder& addRecorder(SceneObject& o, std::string tag, std::vector<std::string>& out) {
    auto& r = o.addComponent<Recorder>();
    r.tag = std::move(tag);
    r.out = &out;
    return r;
}

TEST(World, MomentsRunInOrderAndStartPrecedesTheFirstFrame) {
    TestWorld tw;
    std::vector<std::string> seen;
    tw.scene("S", [&](World& w) {
        addRecorder(w.createObject("A"), "a", seen);
        addRecorder(w.createObject("B"), "b", seen);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a.create", "b.create", "a.enable", "b.enable"}))
        << "every creation step of a scene runs before any enable step";
    seen.clear();
    tw.step();
    // Starts and frame steps are separate passes: b.start comes before a.frame, so no object steps
    // before the others of its scene have started.
    EXPECT_EQ(seen, (std::vector<std::string>{"a.start", "b.start", "a.frame", "b.frame"}));

    // A component added mid-game is created when its build ends and starts in the next frame.
    seen.clear();
    tw.world.beginBuild();
    addRecorder(tw.object("C"), "c", seen);
    tw.world.endBuild();
    EXPECT_EQ(seen, (std::vector<std::string>{"c.create", "c.enable"}));
    seen.clear();
    tw.step();
    // C is last in scene order, yet its start comes first because the start pass finishes before
    // the frame pass begins.
    EXPECT_EQ(seen, (std::vector<std::string>{"c.start", "a.frame", "b.frame", "c.frame"}));
}

TEST(World, InactiveObjectsSleepUntilActivated) {
    TestWorld tw;
    std::vector<std::string> seen;
    SceneObject* panel = nullptr;
    tw.scene("S", [&](World& w) {
        panel = &w.createObject("Panel");
        // The panel is switched off before the button exists, so the button is built under an
        // inactive parent and gets its creation step but no enable, start or frame.
        panel->setActive(false);
        addRecorder(w.createObject("Button", panel), "button", seen);
    });
    tw.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"button.create"}));
    panel->setActive(true);
    tw.step();
    // The list is not cleared between the steps, so this also shows that activation does not
    // repeat the creation step.
    EXPECT_EQ(seen, (std::vector<std::string>{"button.create", "button.enable", "button.start",
                                              "button.frame"}));
    panel->setActive(false);
    // No frame runs in between: the disable step has already happened when setActive returns.
    EXPECT_EQ(seen.back(), "button.disable");
}

// Enables its target in its own start.
class Enabler : public Component {
public:
    Component* target = nullptr;
    void onStart() override { target->setEnabled(true); }
};

// A component waiting to start (disabled, or on an inactive object) through frames in which
// nothing changed starts in the frame after it is let: enabled, activated, moved out from under
// an inactive parent, or enabled by another's start in the frame that passed it by.
TEST(World, AComponentLetStartAfterQuietFramesStartsInTheNextFrame) {
    struct Case {
        const char* how;
        int quietFrames;
        void (*let)(Recorder& waiting, SceneObject& hidden, SceneObject& shown);
    };
    const Case cases[] = {
        {"enabled", 5, [](Recorder& r, SceneObject&, SceneObject&) { r.setEnabled(true); }},
        {"its parent activated", 5,
         [](Recorder&, SceneObject& hidden, SceneObject&) { hidden.setActive(true); }},
        {"moved under an active parent", 5,
         [](Recorder& r, SceneObject&, SceneObject& shown) {
             r.transform().setParent(&shown.transform());
         }},
        {"enabled by a later component's start", 0, nullptr},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        std::vector<std::string> seen;
        Recorder* waiting = nullptr;
        SceneObject* hidden = nullptr;
        SceneObject* shown = nullptr;
        tw.scene("S", [&](World& w) {
            hidden = &w.createObject("Hidden");
            shown = &w.createObject("Shown");
            waiting = &addRecorder(w.createObject("Waiting", hidden), "waiting", seen);
            if (c.let == nullptr) {
                w.createObject("Enabler").addComponent<Enabler>().target = waiting;
            }
        });
        // Disabled, and under an inactive parent unless it is let by being enabled.
        waiting->setEnabled(false);
        if (c.let != nullptr && std::string(c.how) != "enabled") {
            waiting->setEnabled(true);
            hidden->setActive(false);
        }
        tw.steps(1 + c.quietFrames);
        const bool started = std::find(seen.begin(), seen.end(), "waiting.start") != seen.end();
        EXPECT_FALSE(started) << c.how;
        if (c.let != nullptr) {
            c.let(*waiting, *hidden, *shown);
        }
        tw.step();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "waiting.start"), 1) << c.how;
        EXPECT_EQ(seen.back(), "waiting.frame") << c.how;
    }
}

TEST(World, DestroyIsDeferredAndHandlesStopBeingAlive) {
    TestWorld tw;
    std::vector<std::string> seen;
    Recorder* r = nullptr;
    tw.scene("S", [&](World& w) {
        SceneObject& parent = w.createObject("Parent");
        w.createObject("Child", &parent);
        r = &addRecorder(parent, "p", seen);
    });
    Ref<Recorder> handle = r->ref<Recorder>();
    Ref<SceneObject> child = tw.world.findObject("Parent/Child")->ref();
    ASSERT_TRUE(handle.alive());
    ASSERT_TRUE(child.alive());
    // Destruction only marks the object here; freeing waits for the step below. The raw pointer
    // `r` must not be used after that step, while the handles may still be asked.
    r->object().destroy();
    EXPECT_FALSE(handle.alive()) << "a destroyed object reads as gone at once";
    EXPECT_FALSE(child.alive()) << "children go with their parent";
    // assigned() tells a handle whose target has gone from one that was never set; alive() is
    // false here although assigned() stays true.
    EXPECT_TRUE(handle.assigned());
    tw.step();
    EXPECT_EQ(tw.world.findObject("Parent"), nullptr);
    EXPECT_FALSE(handle.alive());
}

// Destroys another object when it is freed.
class TakesAlong : public Component {
public:
    // A handle rather than a raw pointer, because the other object may be gone before this
    // component is freed; get() is then null and the destructor does nothing.
    Ref<SceneObject> other;
    ~TakesAlong() override {
        if (SceneObject* o = other.get()) {
            o->destroy();
        }
    }
};

// An object destroyed while the frame's end frees another is freed by the next frame's end.
TEST(World, WhatAFreedObjectDestroysGoesByTheNextFrameEnd) {
    TestWorld tw;
    std::vector<std::string> seen;
    tw.scene("S", [&](World& w) {
        SceneObject& first = w.createObject("First");
        SceneObject& second = w.createObject("Second");
        addRecorder(second, "second", seen);
        first.addComponent<TakesAlong>().other = second.ref();
    });
    Ref<SceneObject> second = tw.world.findObject("Second")->ref();
    tw.world.findObject("First")->destroy();
    tw.step();
    // The first step frees First, whose destructor marks Second. Second already reads as gone and
    // has had its disable step, but its own freeing is left to the second step, after which the
    // scene holds no objects.
    EXPECT_FALSE(second.alive());
    EXPECT_EQ(seen.back(), "second.disable");
    tw.step();
    EXPECT_TRUE(tw.world.loadedScenes().back()->objects().empty());
}

// The passes keep scene order while creatures come and go between frames: one made on the newest
// object joins the lists' ends, one freed leaves them, one added to an older object has them
// made again; each starts once, before its first frame step.
TEST(World, ComponentsThatComeAndGoKeepTheFrameInSceneOrder) {
    TestWorld tw;
    std::vector<std::string> seen;
    SceneObject* a = nullptr;
    tw.scene("S", [&](World& w) {
        a = &w.createObject("A");
        addRecorder(*a, "a", seen);
        addRecorder(w.createObject("B"), "b", seen);
    });
    tw.step();
    // Clears the list before stepping, so what spawn and destroy recorded since the last frame
    // (such as "c.create" and "c.enable") is dropped, and the result holds the moments of this one
    // frame only.
    const auto frame = [&] {
        seen.clear();
        tw.step();
        return seen;
    };
    using Seen = std::vector<std::string>;
    const auto spawn = [&](const char* name, const char* tag) {
        tw.world.beginBuild(); // so that the recorder's creation step finds its list
        SceneObject& o = tw.world.createObject(name);
        addRecorder(o, tag, seen);
        tw.world.endBuild();
        return &o;
    };
    EXPECT_EQ(frame(), (Seen{"a.frame", "b.frame"}));
    SceneObject* c = spawn("C", "c");
    EXPECT_EQ(frame(), (Seen{"c.start", "a.frame", "b.frame", "c.frame"}));
    tw.world.findObject("B")->destroy();
    SceneObject* d = spawn("D", "d");
    // B was destroyed before the step, so it gets no frame step even though it is freed only at
    // that frame's end.
    EXPECT_EQ(frame(), (Seen{"d.start", "a.frame", "c.frame", "d.frame"}));
    tw.world.beginBuild();
    addRecorder(*a, "a2", seen);
    tw.world.endBuild();
    c->destroy();
    // The recorder added to A starts alone, then steps right after A's first one and ahead of D:
    // frame order follows the object's place in the scene, not the time a component was added.
    EXPECT_EQ(frame(), (Seen{"a2.start", "a.frame", "a2.frame", "d.frame"}));
    // D is still waiting to be freed when E is made, so the lists lose one entry and gain another
    // for the same frame.
    d->destroy();
    spawn("E", "e");
    EXPECT_EQ(frame(), (Seen{"e.start", "a.frame", "a2.frame", "e.frame"}));
}

TEST(World, FindsComponentsOnActiveObjectsOnly) {
    TestWorld tw;
    std::vector<std::string> seen;
    tw.scene("S", [&](World& w) {
        // The hidden object is made first, so a search that ignored activity would return its
        // recorder and the tag check would fail.
        SceneObject& hidden = w.createObject("Hidden");
        addRecorder(hidden, "hidden", seen);
        hidden.setActive(false);
        addRecorder(w.createObject("Shown"), "shown", seen);
    });
    Recorder* found = tw.world.services().scenes().findFirst<Recorder>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->tag, "shown");
}

TEST(World, SceneLoadsHappenAtTheEndOfTheFrameAndKeepSurvivors) {
    TestWorld tw;
    std::vector<std::string> seen;
    // Answers a load by name with the function that builds the scene, or with an empty plan and a
    // reason in `error`; that reason ends up in the log line checked at the end.
    tw.world.setSceneSource([&](std::string_view name, std::string& error) -> World::ScenePlan {
        if (name != "Menu") {
            error = "no such scene";
            return {};
        }
        return [&](World& w) { addRecorder(w.createObject("MenuRoot"), "menu", seen); };
    });
    tw.scene("Start", [&](World& w) {
        SceneObject& keeper = w.createObject("Keeper");
        addRecorder(keeper, "keeper", seen);
        w.keepAcrossLoads(keeper);
        addRecorder(w.createObject("Local"), "local", seen);
    });
    tw.step();
    seen.clear();
    tw.world.load("Menu");
    tw.step();
    // load() only records the request: both old objects still get their full frame step, then the
    // old scene goes and the new one is built. Keeper has no disable step because it survives, and
    // there is no "menu.start" because starting belongs to the next frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"keeper.frame", "local.frame", "local.disable",
                                              "menu.create", "menu.enable"}));
    EXPECT_EQ(tw.world.currentName(), "Menu");
    EXPECT_NE(tw.world.findObject("Keeper"), nullptr);
    EXPECT_EQ(tw.world.findObject("Local"), nullptr);
    // A child made under a kept object during play joins it, and outlives the next load too.
    tw.world.createObject("KeptChild", tw.world.findObject("Keeper"));
    tw.world.load("Menu");
    tw.step();
    // An assertion that stops the test, since the next line dereferences the same lookup.
    ASSERT_NE(tw.world.findObject("Keeper"), nullptr);
    EXPECT_NE(tw.world.findObject("Keeper")->find("KeptChild"), nullptr);

    // The source returns no plan for this name, so the failure must show before the current scene
    // is torn down.
    tw.world.load("Nowhere");
    tw.step();
    EXPECT_EQ(tw.world.currentName(), "Menu") << "a scene that can't load leaves the current one";
    EXPECT_TRUE(tw.logged("Scene \"Nowhere\" cannot be loaded: no such scene"));
}

} // namespace
} // namespace wb::test
