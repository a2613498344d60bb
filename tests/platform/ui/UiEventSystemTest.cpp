// The UI event system and its controls: selection with its handlers, explicit downward
// navigation, buttons' click bindings, and text fields entering editing.
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSelectable.h"
#include "platform/ui/UiTextField.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb {
namespace {

using test::TestWorld;

// Records the select and deselect handlers it hears, with the system named by the record.
class JournalSelectable : public UiSelectable {
public:
    // Shared by the selectables of a test, so the order of handlers across objects can be read
    // from one list. It must be set before a selection is made, as the handlers use it unchecked.
    std::vector<std::string>* journal = nullptr;
    UiEventSystem* lastSystem = nullptr;
    // Makes onSelected ask for the selection to be cleared while the change that called it is
    // still under way.
    bool selectSomethingElse = false;

    void onSelected(UiEventData& data) override {
        lastSystem = &data.system();
        journal->push_back("select " + object().name());
        if (selectSomethingElse) {
            data.system().setSelected(nullptr);
        }
    }
    void onDeselected(UiEventData& data) override {
        lastSystem = &data.system();
        journal->push_back("deselect " + object().name());
    }
};

// A menu of two selectables with A leading down to B. Nothing is selected after SetUp; a test that
// wants A selected takes one step first.
struct UiEventSystemSelection : ::testing::Test {
    TestWorld tw;
    std::vector<std::string> journal;
    UiEventSystem* events = nullptr;
    JournalSelectable* a = nullptr;
    JournalSelectable* b = nullptr;

    void SetUp() override {
        tw.scene("Menu", [&](World& w) {
            events = &w.createObject("EventSystem").addComponent<UiEventSystem>();
            a = &w.createObject("A").addComponent<JournalSelectable>();
            b = &w.createObject("B").addComponent<JournalSelectable>();
            a->journal = b->journal = &journal;
            a->selectOnDown = b->ref<UiSelectable>();
            // This only names the object to select; the selection itself is made in the first
            // step.
            events->firstSelected = a->object().ref();
        });
    }
};

TEST_F(UiEventSystemSelection, StartSelectsTheFirstThenHandlersRunDeselectBeforeSelect) {
    EXPECT_EQ(events->currentSelected(), nullptr);
    tw.step();
    EXPECT_EQ(events->currentSelected(), &a->object());
    EXPECT_TRUE(a->isSelected());

    UiEventData data(*events);
    // Passes the test's own record, through which the handlers reach the system; lastSystem
    // confirms that below.
    events->setSelected(&b->object(), data);
    EXPECT_EQ(journal, (std::vector<std::string>{"select A", "deselect A", "select B"}));
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(b->lastSystem, events);

    // B is already selected, so neither handler runs and the journal keeps its three entries.
    events->setSelected(&b->object());
    EXPECT_EQ(journal.size(), 3u) << "selecting the selection again is no change";

    // Null clears the selection, and B hears that it was deselected.
    events->setSelected(nullptr);
    EXPECT_EQ(events->currentSelected(), nullptr);
    EXPECT_FALSE(b->isSelected());
}

TEST_F(UiEventSystemSelection, ASelectionMadeFromAHandlerIsRefused) {
    tw.step();
    b->selectSomethingElse = true;
    // B's handler asks for null in the middle of this change. That inner request is dropped with
    // one log line, where "(none)" stands for the null target, and B stays selected.
    events->setSelected(&b->object());
    EXPECT_EQ(events->currentSelected(), &b->object());
    EXPECT_EQ(tw.countLogged("UiEventSystem: selection of \"(none)\" refused: asked for while a "
                             "selection is being made"),
              1);
}

TEST_F(UiEventSystemSelection, ADestroyedSelectionReadsAsNone) {
    tw.step();
    // The selection must read as none straight after destroy(), before a frame has passed, and
    // still after the next step.
    a->object().destroy();
    EXPECT_EQ(events->currentSelected(), nullptr);
    tw.step();
    EXPECT_EQ(events->currentSelected(), nullptr);
}

TEST_F(UiEventSystemSelection, DownwardNeighbourOnlyWhileItCanTakeTheSelection) {
    struct Case {
        const char* what;
        // Acts on the neighbour, not on the selectable that looks for it, after the link between
        // them is set.
        void (*spoil)(JournalSelectable& down);
        bool found;
    };
    const Case cases[] = {
        {"ready", [](JournalSelectable&) {}, true},
        {"object inactive", [](JournalSelectable& d) { d.object().setActive(false); }, false},
        {"component disabled", [](JournalSelectable& d) { d.setEnabled(false); }, false},
        {"not interactable", [](JournalSelectable& d) { d.interactable = false; }, false},
        {"destroyed", [](JournalSelectable& d) { d.object().destroy(); }, false},
    };
    for (const Case& c : cases) {
        TestWorld w;
        JournalSelectable* up = nullptr;
        JournalSelectable* down = nullptr;
        w.scene("S", [&](World& world) {
            up = &world.createObject("Up").addComponent<JournalSelectable>();
            down = &world.createObject("Down").addComponent<JournalSelectable>();
            up->selectOnDown = down->ref<UiSelectable>();
        });
        c.spoil(*down);
        // The link is made the same way in each case, so a null answer comes from the state of the
        // neighbour. No step is taken after the change: the search has to see it at once.
        EXPECT_EQ(up->findSelectableOnDown() != nullptr, c.found) << c.what;
        EXPECT_EQ(down->findSelectableOnDown(), nullptr) << "no neighbour set";
    }
}

// A target of a named operation, as the scene loader binds them.
class Counter : public Component {
public:
    int calls = 0;
    void Bump() { ++calls; }
};

// A button with three click bindings. The middle one has a target that a test can destroy, while
// the outer two have none, so the order list shows which of them ran.
struct UiButtonClick : ::testing::Test {
    TestWorld tw;
    UiEventSystem* events = nullptr;
    UiButton* button = nullptr;
    Counter* counter = nullptr;
    std::vector<std::string> order;

    void SetUp() override {
        tw.scene("Menu", [&](World& w) {
            events = &w.createObject("EventSystem").addComponent<UiEventSystem>();
            button = &w.createObject("Button").addComponent<UiButton>();
            counter = &w.createObject("Target").addComponent<Counter>();
        });
        button->addClickCall([this] { order.push_back("first"); });
        // The binding keeps a reference to the target and the operation's name beside the
        // callable. The callable receives the target as a plain Component, so the cast holds only
        // because the reference given here is to a Counter.
        button->addClickBinding(counter->ref(), "Bump", [this](Component& c) {
            static_cast<Counter&>(c).Bump();
            order.push_back("Bump");
        });
        button->addClickCall([this] { order.push_back("last"); });
    }
};

TEST_F(UiButtonClick, ClickCallsBindingsInOrderAndPointerClicksOnlyWithThePrimaryButton) {
    button->click();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "Bump", "last"}));
    // Calls added without a target count as bindings too, which makes three. The check is an
    // ASSERT because the next line indexes the list.
    ASSERT_EQ(button->clickBindings().size(), 3u);
    EXPECT_EQ(button->clickBindings()[1].operation, "Bump");

    UiPointerEventData secondary(*events);
    // A new record stands for the primary button, as the later click relies on; 1 is another
    // button and must be ignored. The count therefore stays at the 1 left by the direct click().
    secondary.button = 1;
    button->onPointerClick(secondary);
    EXPECT_EQ(counter->calls, 1);
    UiPointerEventData primary(*events);
    button->onPointerClick(primary);
    EXPECT_EQ(counter->calls, 2);
    // A click the button acts on marks its record as used.
    EXPECT_TRUE(primary.used());
}

TEST_F(UiButtonClick, ClickSkipsGoneTargetsAndDoesNothingWhenNotInteractive) {
    counter->object().destroy();
    // The step lets the destroyed target go completely. Its binding is then passed over, and the
    // bindings on either side of it still run.
    tw.step();
    button->click();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "last"}));

    order.clear();
    // The two conditions are tried one at a time: interactable is restored before the object is
    // deactivated, so the second click can be stopped only by the inactive object.
    button->interactable = false;
    button->click();
    button->interactable = true;
    button->object().setActive(false);
    button->click();
    EXPECT_TRUE(order.empty());
}

TEST_F(UiButtonClick, BindingsMayClickAgainOrClearTheButtonSafely) {
    button->clearClickBindings();
    int runs = 0;
    // The first click adds 1, and its inner click does nothing. Clearing then removes the +10 call
    // before its turn, and the newly added call waits for the next click, giving 1 and then 1 +
    // 100 = 101.
    button->addClickCall([&] {
        ++runs;
        button->click(); // ignored: it would repeat without end
        // This removes the very binding that is running, yet the next line still uses the lambda's
        // captures. The button must therefore keep the callable alive until it returns.
        button->clearClickBindings();
        button->addClickCall([&] { runs += 100; });
    });
    button->addClickCall([&] { runs += 10; }); // cleared by the first before it runs
    button->click();
    EXPECT_EQ(runs, 1);
    button->click();
    EXPECT_EQ(runs, 101);
}

TEST(UiTextField, PointerClickStartsEditingUntilDeselectedOrDisabled) {
    TestWorld tw;
    UiEventSystem* events = nullptr;
    UiTextField* field = nullptr;
    // Present only to take the selection away from the first field.
    UiTextField* other = nullptr;
    tw.scene("Menu", [&](World& w) {
        events = &w.createObject("EventSystem").addComponent<UiEventSystem>();
        field = &w.createObject("Field").addComponent<UiTextField>();
        other = &w.createObject("Other").addComponent<UiTextField>();
    });
    tw.step();

    UiPointerEventData secondary(*events);
    // As with buttons, a click with another button than the primary one has no effect.
    secondary.button = 1;
    field->onPointerClick(secondary);
    EXPECT_FALSE(field->isEditing());

    UiPointerEventData click(*events);
    field->onPointerClick(click);
    EXPECT_TRUE(field->isEditing());
    events->setSelected(&field->object());
    EXPECT_TRUE(field->isEditing()) << "gaining the selection keeps editing";
    // Moving the selection to the other field deselects this one, and that ends its editing.
    events->setSelected(&other->object());
    EXPECT_FALSE(field->isEditing());

    UiPointerEventData again(*events);
    field->onPointerClick(again);
    // Disabling must end editing by itself, with no change of selection asked for.
    field->setEnabled(false);
    EXPECT_FALSE(field->isEditing());
    UiPointerEventData whileDisabled(*events);
    // A disabled field ignores even a primary click, so editing does not start again.
    field->onPointerClick(whileDisabled);
    EXPECT_FALSE(field->isEditing());
}

} // namespace
} // namespace wb
