// The hierarchy flag follows activation and re-parenting at once, at any depth, and components
// hear of every change, including one made by a step in the middle of a frame.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace wb::test {
namespace {

// Records enable, frame and disable calls as tagged strings in one list shared by the components
// of a test, so a single comparison checks both which calls came and in what order. The tree
// fixture supplies named objects whose flags and parents the tests change, then reads either the
// hierarchy flags or that list. Flags and disable calls are checked straight after a change, while
// frame calls need a world step.
class Steps : public Component {
public:
    std::string tag;
    // Borrowed from the test, and used by the callbacks without a null check, so it has to be set
    // before the first of them runs.
    std::vector<std::string>* out = nullptr;
    // Optional action, run after the component has logged its own frame. Whatever it triggers
    // therefore appears behind that entry in the list.
    std::function<void()> onStep;
    void onEnabled() override { out->push_back(tag + ".enable"); }
    void onFrame() override {
        out->push_back(tag + ".frame");
        if (onStep) {
            onStep();
        }
    }
    void onDisabled() override { out->push_back(tag + ".disable"); }
};

// The component is attached before its tag and list are set, so it mustn't be enabled in between.
// Callers add it between beginBuild() and endBuild() for that reason.
Steps& addSteps(SceneObject& o, std::vector<std::string>& out) {
    auto& s = o.addComponent<Steps>();
    s.tag = o.name();
    s.out = &out;
    return s;
}

// Root ─ A ─ B (own flag off) ─ C
//       └ D          Spare (inactive root)
struct Tree : ::testing::Test {
    TestWorld tw;
    // Looked up with operator[], which inserts a null pointer for an unknown name, so a misspelt
    // key fails at its first use and not at the lookup.
    std::map<std::string, SceneObject*> o;
    void SetUp() override {
        tw.scene("S", [&](World& w) {
            o["Root"] = &w.createObject("Root");
            o["A"] = &w.createObject("A", o["Root"]);
            o["B"] = &w.createObject("B", o["A"]);
            o["C"] = &w.createObject("C", o["B"]);
            o["D"] = &w.createObject("D", o["A"]);
            o["Spare"] = &w.createObject("Spare");
            // C keeps its own flag on and is inactive only through B, which lets the tests tell an
            // object's own flag from the one it gets from its ancestors.
            o["B"]->setActive(false);
            o["Spare"]->setActive(false);
        });
    }
    // Goes through the names in a fixed order, not in tree order, so the result stays comparable
    // after re-parenting. With nothing active it is an empty string.
    std::string activeOnes() {
        std::string s;
        for (const char* name : {"Root", "A", "B", "C", "D", "Spare"}) {
            if (o[name]->activeInHierarchy()) {
                s += std::string(s.empty() ? "" : " ") + name;
            }
        }
        return s;
    }
};

TEST_F(Tree, FlagFollowsActivationAndReparenting) {
    // Rows build on each other and can't be reordered: B switched on under the inactive root shows
    // nothing at first, but is why the next row lists B and C. Likewise C, switched off under the
    // spare, stays off when B becomes a root and returns only with its own flag.
    struct Case {
        const char* what;
        std::function<void(std::map<std::string, SceneObject*>&)> change;
        const char* active;
    } cases[] = {
        {"as built", [](auto&) {}, "Root A D"},
        {"root off", [](auto& o) { o["Root"]->setActive(false); }, ""},
        {"B on under an inactive root", [](auto& o) { o["B"]->setActive(true); }, ""},
        {"root on again", [](auto& o) { o["Root"]->setActive(true); }, "Root A B C D"},
        {"A moved under the inactive spare",
         [](auto& o) { o["A"]->transform().setParent(&o["Spare"]->transform()); }, "Root"},
        {"spare on", [](auto& o) { o["Spare"]->setActive(true); }, "Root A B C D Spare"},
        {"C's own flag off", [](auto& o) { o["C"]->setActive(false); }, "Root A B D Spare"},
        {"spare off", [](auto& o) { o["Spare"]->setActive(false); }, "Root"},
        {"B made a root", [](auto& o) { o["B"]->transform().setParent(nullptr); }, "Root B"},
        {"C on, under B", [](auto& o) { o["C"]->setActive(true); }, "Root B C"},
        {"A back under root",
         [](auto& o) { o["A"]->transform().setParent(&o["Root"]->transform()); }, "Root A B C D"},
    };
    for (const Case& c : cases) {
        // No world step runs between the change and the check, so a flag updated only at the next
        // frame would fail.
        c.change(o);
        EXPECT_EQ(activeOnes(), c.active) << c.what;
    }
}

TEST_F(Tree, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    std::vector<std::string> seen;
    tw.world.beginBuild();
    addSteps(*o["D"], seen);
    tw.world.endBuild();
    // Uses up the first enable and frame calls, so that the list cleared below holds only what the
    // re-parenting causes.
    tw.step();
    seen.clear();

    // D isn't moved itself: its parent A is. The disable call has to reach it through the subtree,
    // and within setParent(), since the check comes before any step.
    o["A"]->transform().setParent(&o["Spare"]->transform());
    EXPECT_EQ(seen, (std::vector<std::string>{"D.disable"}));
    tw.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"D.disable"})) << "no step while inactive";

    o["A"]->transform().setParent(&o["Root"]->transform());
    tw.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"D.disable", "D.enable", "D.frame"}));

    // Moving between two active parents changes nothing the components see.
    seen.clear();
    // D goes from A to Root, both active, so its hierarchy flag is true before and after, and
    // neither a disable nor an enable call may be made.
    o["D"]->transform().setParent(&o["Root"]->transform());
    EXPECT_TRUE(seen.empty());
}

TEST_F(Tree, AStepThatDeactivatesAParentStopsLaterStepsUnderItThisFrame) {
    std::vector<std::string> seen;
    tw.world.beginBuild();
    SceneObject& early = tw.object("Early");
    Steps& switcher = addSteps(early, seen);
    addSteps(*o["D"], seen); // D comes before Early in scene order, Late after it
    SceneObject& late = tw.object("Late", o["Root"]);
    addSteps(late, seen);
    tw.world.endBuild();
    tw.step();
    // Enable calls come in the order the components were added, Early first, while frame calls
    // follow scene order, D first. The mid-frame cases below depend on the second order.
    EXPECT_EQ(seen, (std::vector<std::string>{"Early.enable", "D.enable", "Late.enable", "D.frame",
                                              "Early.frame", "Late.frame"}));

    seen.clear();
    // D has already had its frame when this runs, so its entry stays, while Late's turn is still
    // ahead and is dropped. Both disable calls follow Early.frame because they are made inside
    // Early's action.
    switcher.onStep = [&] { o["Root"]->setActive(false); };
    tw.step();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"D.frame", "Early.frame", "D.disable", "Late.disable"}))
        << "Late sits after Early and under the root it switched off";

    seen.clear();
    // The mirror case: D's turn has passed while it was inactive, so it is enabled without a
    // frame, whereas Late is enabled in time for its own.
    switcher.onStep = [&] { o["Root"]->setActive(true); };
    tw.step();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Early.frame", "D.enable", "Late.enable", "Late.frame"}))
        << "switched back on mid-frame, what comes later steps in the same frame";
}

TEST(ActiveInHierarchy, DeepChainsFlipAtEveryDepth) {
    TestWorld tw;
    // Deep enough that handling each level with a nested call would need thousands of stack frames
    // for one change at the top.
    constexpr int kDepth = 20000;
    std::vector<SceneObject*> chain;
    tw.scene("Deep", [&](World& w) {
        chain.push_back(&w.createObject("0"));
        for (int i = 1; i < kDepth; ++i) {
            chain.push_back(&w.createObject(std::to_string(i), chain.back()));
        }
    });
    EXPECT_TRUE(chain.back()->activeInHierarchy());
    chain.front()->setActive(false);
    EXPECT_FALSE(chain.back()->activeInHierarchy());
    // Switched off while the whole chain is already inactive, so only its own flag changes.
    // Turning the front on again must then stop here: objects 0 to 9999 become active, 10000 to
    // 19999 don't.
    chain[kDepth / 2]->setActive(false);
    chain.front()->setActive(true);
    EXPECT_TRUE(chain[kDepth / 2 - 1]->activeInHierarchy());
    EXPECT_FALSE(chain[kDepth / 2]->activeInHierarchy());
    EXPECT_FALSE(chain.back()->activeInHierarchy());
    chain[kDepth / 2]->transform().setParent(nullptr);
    EXPECT_FALSE(chain.back()->activeInHierarchy()) << "its own flag is still off";
    // The middle object is a root by now, so its own flag alone decides, and the lower half
    // becomes active without the upper one.
    chain[kDepth / 2]->setActive(true);
    EXPECT_TRUE(chain.back()->activeInHierarchy());
}

} // namespace
} // namespace wb::test
