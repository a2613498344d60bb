// The headless on-screen keyboard: openings are recorded with their flags, input reaches the
// keyboard opened last, and a finished keyboard takes no more input.
#include "engine/gui/RecordingKeyboard.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

// Opens the keyboard from inside a running world, as a component does, and keeps the session so
// the test can still read it after the keyboard has finished.
class OpensKeyboard : public Component {
public:
    std::shared_ptr<KeyboardSession> session;
    void onStart() override {
        session = runtime().keyboard().open("DE", KeyboardLayout::Default, false, false);
    }
};

TEST(RecordingKeyboard, RecordsEachOpeningAndFeedsTheOpenOne) {
    TestWorld tw;
    RecordingKeyboard keyboard;
    // The keyboard is installed before the scene is built because onStart asks the runtime for it.
    tw.world.services().setKeyboard(&keyboard);
    OpensKeyboard* c = nullptr;
    tw.scene("S", [&](World& w) { c = &w.createObject("K").addComponent<OpensKeyboard>(); });
    // By the end of this step onStart has run and the session exists.
    tw.step();

    ASSERT_TRUE(c->session);
    ASSERT_EQ(keyboard.openings().size(), 1u);
    const KeyboardOpening& o = keyboard.openings()[0];
    EXPECT_EQ(o.initialText, "DE");
    EXPECT_EQ(o.layout, KeyboardLayout::Default);
    EXPECT_FALSE(o.autocorrect);
    EXPECT_FALSE(o.multiline);
    EXPECT_EQ(c->session->text(), "DE") << "the keyboard starts with the initial text";

    // Two backspaces empty "DE"; typing F, a line break and R then leaves "FR".
    keyboard.backspace();
    keyboard.backspace();
    keyboard.typeText("F\nR");
    EXPECT_EQ(c->session->text(), "FR") << "a single-line keyboard drops line breaks";
    EXPECT_FALSE(c->session->done());

    // Finishing acts on the keyboard, yet the session held by the component reports it and keeps
    // its text.
    keyboard.finish();
    EXPECT_TRUE(c->session->done());
    EXPECT_FALSE(keyboard.isOpen());
    keyboard.typeText("X");
    EXPECT_EQ(c->session->text(), "FR") << "a finished keyboard takes no more input";
}

TEST(RecordingKeyboard, ANewOpeningReplacesTheOldOne) {
    RecordingKeyboard keyboard;
    // The last two arguments are autocorrect and multiline; both are true here and false below, so
    // the recorded flags can be told apart.
    auto first = keyboard.open("", KeyboardLayout::Numeric, true, true);
    keyboard.typeText("a\nb");
    auto second = keyboard.open("x", KeyboardLayout::Email, false, false);
    // Goes to the second session only: "x" becomes "xy" while the first keeps its text.
    keyboard.typeText("y");
    EXPECT_EQ(first->text(), "a\nb") << "multi-line keeps line breaks";
    EXPECT_EQ(second->text(), "xy");
    // Replacing a keyboard does not drop its record; openings stay in the order they were made.
    ASSERT_EQ(keyboard.openings().size(), 2u);
    EXPECT_EQ(keyboard.openings()[0].layout, KeyboardLayout::Numeric);
    EXPECT_TRUE(keyboard.openings()[0].autocorrect);
    EXPECT_TRUE(keyboard.openings()[0].multiline);
    EXPECT_EQ(keyboard.openings()[1].layout, KeyboardLayout::Email);
}

} // namespace
} // namespace wb::test
