// The frame's passes keep their order and rules while objects come and go inside them: what a
// step adds starts in the next frame, and a scene replaced inside a step ends that pass.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace wb::test {
namespace {

class Step : public Component {
public:
    std::string tag;
    std::vector<std::string>* out = nullptr;
    std::function<void()> action;
    void onStart() override { out->push_back(tag + ".start"); }
    void onFrame() override {
        out->push_back(tag + ".frame");
        if (action) {
            std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }
};

// Only a start step: it is started once and never heard of again.
class StartOnly : public Component {
public:
    int* starts = nullptr;
    void onStart() override { ++*starts; }
};

template <class S = Step> S& addStep(SceneObject& o, std::vector<std::string>& out) {
    auto& s = o.addComponent<S>();
    s.tag = o.name();
    s.out = &out;
    return s;
}

TEST(FramePass, WhatAStepAddsStartsAndStepsFromTheNextFrame) {
    TestWorld tw;
    std::vector<std::string> seen;
    int starts = 0;
    Step* first = nullptr;
    tw.scene("S", [&](World& w) {
        first = &addStep(w.createObject("First"), seen);
        w.createObject("Quiet").addComponent<StartOnly>().starts = &starts;
        addStep(w.createObject("Second"), seen);
    });
    tw.step();
    first->action = [&] {
        SceneObject& added = tw.object("Added");
        addStep(added, seen);
        addStep(*tw.world.findObject("First"), seen).tag = "FirstExtra";
    };
    tw.step();
    tw.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"First.start", "Second.start", "First.frame",
                                              "Second.frame",                // frame 1
                                              "First.frame", "Second.frame", // frame 2
                                              "FirstExtra.start", "Added.start", "First.frame",
                                              "FirstExtra.frame", "Second.frame", "Added.frame"}));
    EXPECT_EQ(starts, 1);
}

TEST(FramePass, ASceneReplacedInsideAStepEndsThePass) {
    TestWorld tw;
    std::vector<std::string> seen;
    Step* first = nullptr;
    tw.scene("Old", [&](World& w) {
        first = &addStep(w.createObject("First"), seen);
        addStep(w.createObject("Second"), seen);
    });
    tw.step();
    seen.clear();
    first->action = [&] {
        tw.world.loadSceneNow("New", [&](World& w) { addStep(w.createObject("Third"), seen); });
    };
    tw.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"First.frame"}))
        << "Second was freed with its scene inside First's step";
    tw.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"First.frame", "Third.start", "Third.frame"}));
}

// Another class with a step, so that the pass list holds runs of two classes.
class OtherStep : public Step {};

// Steps run in scene order across runs of one class, and a step that disables, deactivates or
// destroys components later in the list keeps them from stepping in that very pass; one it
// turns back on steps again in the same pass.
TEST(FramePass, EachComponentIsAskedJustBeforeItsTurn) {
    TestWorld tw;
    std::vector<std::string> seen;
    Step* first = nullptr;
    Step* disabled = nullptr;
    Step* resumed = nullptr;
    tw.scene("S", [&](World& w) {
        first = &addStep(w.createObject("First"), seen);
        addStep<OtherStep>(w.createObject("Other"), seen);
        disabled = &addStep(w.createObject("Disabled"), seen);
        addStep<OtherStep>(w.createObject("Deactivated"), seen);
        addStep(w.createObject("Destroyed"), seen);
        resumed = &addStep<OtherStep>(w.createObject("Resumed"), seen);
        addStep(w.createObject("Last"), seen);
    });
    tw.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"First.start", "Other.start", "Disabled.start",
                                              "Deactivated.start", "Destroyed.start",
                                              "Resumed.start", "Last.start", "First.frame",
                                              "Other.frame", "Disabled.frame", "Deactivated.frame",
                                              "Destroyed.frame", "Resumed.frame", "Last.frame"}));
    resumed->setEnabled(false);
    first->action = [&] {
        disabled->setEnabled(false);
        tw.world.findObject("Deactivated")->setActive(false);
        tw.world.findObject("Destroyed")->destroy();
        resumed->setEnabled(true);
    };
    seen.clear();
    tw.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"First.frame", "Other.frame", "Resumed.frame",
                                              "Last.frame"}));
}

// Whether a class has a per-frame step is read from the class when it is made: a step inherited
// from a base counts, and a component made without that knowledge still steps.
class SteppingBase : public Component {
public:
    int* frames = nullptr;
    void onFrame() override { ++*frames; }
};
class InheritsTheStep : public SteppingBase {};

TEST(FramePass, AStepInheritedOrUnknownAtMakingStillRuns) {
    TestWorld tw;
    int inherited = 0, attachedByHand = 0;
    tw.scene("S", [&](World& w) {
        w.createObject("A").addComponent<InheritsTheStep>().frames = &inherited;
        auto made = std::make_unique<SteppingBase>(); // not through Component::make
        made->frames = &attachedByHand;
        w.createObject("B").attach(std::move(made));
    });
    tw.steps(3);
    EXPECT_EQ(inherited, 3);
    EXPECT_EQ(attachedByHand, 3);
}

} // namespace
} // namespace wb::test
