// Key navigation through a menu of two buttons and a text field, A -> B -> Field, first A.
#include "menu/InputNavigator.h"
#include "engine/input/ScriptedInput.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiTextField.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb {
namespace {

using test::TestWorld;

// Tests key navigation by stepping a small menu one frame at a time and asking its event system
// which object is selected. The fixture's build() links the controls, runs the frame that makes
// the initial selection and fills the pointers, so it has to come before selected() or tap().
// Tests then place the selection by hand where needed, send keys and compare objects by address.
// The two tests outside the fixture build their own scenes, one with competing event systems and
// one with a text field as the first control.
struct NavigatorMenu : ::testing::Test {
    TestWorld tw;
    UiEventSystem* events = nullptr;
    UiButton* a = nullptr;
    UiButton* b = nullptr;
    UiTextField* field = nullptr;
    SceneObject* label = nullptr;
    InputNavigator* nav = nullptr;

    // Can be called repeatedly in one test, as the table test does: every pointer is reassigned,
    // so selected() refers to the latest menu. The key list replaces the navigator's own before
    // its first frame.
    void build(std::vector<Key> keys = {Key::Tab}) {
        tw.scene("Menu", [&](World& w) {
            events = &w.createObject("EventSystem").addComponent<UiEventSystem>();
            a = &w.createObject("A").addComponent<UiButton>();
            b = &w.createObject("B").addComponent<UiButton>();
            field = &w.createObject("Field").addComponent<UiTextField>();
            label = &w.createObject("Label");
            // Links run downwards only, and the field gets none. That missing link makes the field
            // the end of the chain, where the next key wraps.
            a->selectOnDown = b->ref<UiSelectable>();
            b->selectOnDown = field->ref<UiSelectable>();
            // Serves twice: as the selection made at start and as the target of the wrap from the
            // field.
            events->firstSelected = a->object().ref();
            nav = &w.createObject("Navigator").addComponent<InputNavigator>();
            nav->NavigationKeys = std::move(keys);
        });
        tw.step(); // starts: the event system selects A
    }
    SceneObject* selected() const { return events->currentSelected(); }
    // Queues all keys before a single step, so they arrive in the same frame: tap({Tab,
    // ArrowDown}) is one frame with two keys, not two moves. Successive moves need separate calls.
    // An empty list still runs a frame.
    void tap(const std::vector<Key>& keys) {
        for (Key k : keys) {
            tw.input().tap(k);
        }
        tw.step();
    }
};

TEST_F(NavigatorMenu, EachTabMovesOneStepDownAndTheLastWrapsToTheFirst) {
    build();
    ASSERT_EQ(selected(), &a->object());
    tap({Key::Tab});
    EXPECT_EQ(selected(), &b->object());
    tap({Key::Tab});
    EXPECT_EQ(selected(), &field->object());
    tap({Key::Tab});
    EXPECT_EQ(selected(), &a->object());
    // The second tap had put the field into editing, so this checks that the wrap ended it and not
    // merely that editing never began.
    EXPECT_FALSE(field->isEditing()) << "leaving the field ends its editing";
}

TEST_F(NavigatorMenu, TabOntoATextFieldSelectsItAndStartsEditingInTheSameFrame) {
    build();
    // Starts next to the field, so a single key covers the step under test.
    events->setSelected(&b->object());
    tap({Key::Tab});
    EXPECT_EQ(selected(), &field->object());
    // No further step runs after the tap's own frame, so an editing start delayed by one frame
    // would fail here.
    EXPECT_TRUE(field->isEditing());
    EXPECT_FALSE(b->isSelected());
}

TEST_F(NavigatorMenu, HoldingTabMovesOnce) {
    build();
    tw.input().hold(Key::Tab);
    // Five frames tell one move from a move per frame: repeating would go B, Field, A, B, Field
    // and end on the field. Four frames would end on B either way and prove nothing.
    tw.steps(5);
    EXPECT_EQ(selected(), &b->object());
}

TEST_F(NavigatorMenu, OnlyKeysOfTheListMoveAndSeveralAtOnceMoveOneStep) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::vector<Key> pressed;
        bool moves;
    };
    // Each row starts on A, so a move means B. Two moves for the two-key row would reach the
    // field, which is why B is enough to show that simultaneous keys count once.
    const std::vector<Case> cases = {
        {"key outside the list", {Key::Tab}, {Key::KeyA}, false},
        {"a pointer tap only", {Key::Tab}, {}, false},
        {"second key of the list", {Key::Tab, Key::ArrowDown}, {Key::ArrowDown}, true},
        {"both keys in one frame", {Key::Tab, Key::ArrowDown}, {Key::Tab, Key::ArrowDown}, true},
        {"list key with another key", {Key::Tab}, {Key::KeyA, Key::Tab}, true},
        {"empty list", {}, {Key::Tab}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.keys);
        // An empty pressed list marks the pointer row. The pointer tap is queued here, and the
        // tap() below adds no key but runs the frame that delivers it.
        if (c.pressed.empty()) {
            tw.input().tapPointer(0);
        }
        tap(c.pressed);
        EXPECT_EQ(selected(), c.moves ? &b->object() : &a->object());
    }
}

TEST_F(NavigatorMenu, WithoutASelectableSelectionAKeyDoesNothing) {
    build();
    events->setSelected(nullptr);
    tap({Key::Tab});
    EXPECT_EQ(selected(), nullptr) << "no jump to the first control";

    // The label is a plain object without a selectable component, so there is no downward link to
    // follow. The selection must stay on it instead of being cleared or wrapped to A.
    events->setSelected(label);
    tap({Key::Tab});
    EXPECT_EQ(selected(), label);
}

TEST_F(NavigatorMenu, TheEventSystemIsTheOneCurrentAtStart) {
    build();
    // A second event system that appears later is not used.
    SceneObject& later = tw.world.createObject("LaterSystem");
    auto& other = later.addComponent<UiEventSystem>();
    other.firstSelected = b->object().ref();
    // Lets the second system start and select B. The assertion below makes sure it has a selection
    // that could move, otherwise the later checks on it would pass for nothing.
    tw.step();
    ASSERT_EQ(other.currentSelected(), &b->object());
    tap({Key::Tab});
    EXPECT_EQ(selected(), &b->object());
    // Had the navigator switched to the newer system, this selection would have gone from B to the
    // field and the first system would still be on A.
    EXPECT_EQ(other.currentSelected(), &b->object());

    // Once its event system is gone, the navigator has nothing to move.
    events->object().destroy();
    tw.step();
    tap({Key::Tab});
    // B has a downward link, so a navigator that fell back to the surviving system would show up
    // as a move to the field.
    EXPECT_EQ(other.currentSelected(), &b->object());
}

// Only an event system that is active and enabled can be current; with several, the one
// enabled last is.
TEST(InputNavigatorStart, TakesTheCurrentEventSystemNotTheFirstOneFound) {
    struct Case {
        const char* what;
        bool firstEnabled;
        bool firstActive;
        bool secondEnabled;
        int expected; // 0: the first system, 1: the second, -1: none
    };
    const Case cases[] = {
        {"first disabled", false, true, true, 1},
        {"first on an inactive object", true, false, true, 1},
        {"both enabled: the later enabling wins", true, true, true, 1},
        {"second disabled", true, true, false, 0},
        {"neither", false, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each row keeps event systems of earlier rows from being candidates for
        // the current one.
        TestWorld tw;
        UiEventSystem* systems[2] = {};
        UiButton* a = nullptr;
        UiButton* b = nullptr;
        tw.scene("Menu", [&](World& w) {
            a = &w.createObject("A").addComponent<UiButton>();
            b = &w.createObject("B").addComponent<UiButton>();
            a->selectOnDown = b->ref<UiSelectable>();
            // Both systems share the same two buttons, so only the system that receives the move
            // can differ afterwards.
            for (int i = 0; i < 2; ++i) {
                systems[i] = &w.createObject("EventSystem" + std::to_string(i))
                                  .addComponent<UiEventSystem>();
                systems[i]->firstSelected = a->object().ref();
            }
            // The flags are set while the scene is being built, before the step in which the
            // navigator starts, so it picks its system from the final state of the row.
            systems[0]->setEnabled(c.firstEnabled);
            systems[0]->object().setActive(c.firstActive);
            systems[1]->setEnabled(c.secondEnabled);
            w.createObject("Navigator").addComponent<InputNavigator>();
        });
        tw.step();
        // Puts both systems on A by hand, so the comparison doesn't depend on whether a disabled
        // or inactive one made its initial selection.
        for (UiEventSystem* s : systems) {
            s->setSelected(&a->object());
        }
        tw.input().tap(Key::Tab);
        tw.step();
        // Checks both systems, so moving the wrong one in addition to the right one fails too.
        // With expected -1 no index matches and both must still be on A.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(systems[i]->currentSelected(), i == c.expected ? &b->object() : &a->object())
                << "system " << i;
        }
    }
}

// The wrap selects the designated first control and nothing more: a text field there is
// selected but not clicked into editing (only a step downwards clicks a field).
TEST(InputNavigatorWrap, AWrapOntoAFirstSelectedTextFieldDoesNotClickIt) {
    TestWorld tw;
    UiEventSystem* events = nullptr;
    UiTextField* field = nullptr;
    UiButton* last = nullptr;
    tw.scene("Menu", [&](World& w) {
        events = &w.createObject("EventSystem").addComponent<UiEventSystem>();
        field = &w.createObject("Field").addComponent<UiTextField>();
        last = &w.createObject("Last").addComponent<UiButton>();
        // The reverse of the fixture's order: the field comes first and the button, without a link
        // of its own, is the end from which the second key wraps.
        field->selectOnDown = last->ref<UiSelectable>();
        events->firstSelected = field->object().ref();
        w.createObject("Navigator").addComponent<InputNavigator>();
    });
    tw.step();
    ASSERT_EQ(events->currentSelected(), &field->object());
    tw.input().tap(Key::Tab);
    tw.step();
    ASSERT_EQ(events->currentSelected(), &last->object());
    // Establishes that the field isn't editing before the wrap, so the final check speaks about
    // the wrap alone.
    ASSERT_FALSE(field->isEditing());
    tw.input().tap(Key::Tab);
    tw.step();
    EXPECT_EQ(events->currentSelected(), &field->object());
    // Asks the field itself as well as the event system, since the wrap has to reach the control's
    // own selected state.
    EXPECT_TRUE(field->isSelected());
    EXPECT_FALSE(field->isEditing());
}

} // namespace
} // namespace wb
