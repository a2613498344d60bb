// The on-screen controls: a stick and buttons played by fingers, several at once, as they are
// placed on the screen and as they draw.
#include "engine/input/TouchControls.h"
#include "engine/gui/RecordingGui.h"
#include "platform/services/GuiScale.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace wb::test {
namespace {

// Stands in for a screen controller at a density level.
class FixedScale : public Component, public GuiScale {
public:
    float factor = 2.0f;
    std::string path = "200percent/";
    float ScaleFactor() const override { return factor; }
    const std::string& ResourcePath() const override { return path; }
};

TouchControls::Button button(ScreenCorner corner, Vector2 offset, TouchControls::Binding b) {
    TouchControls::Button out;
    out.corner = corner;
    out.offset = offset;
    out.radius = 40;
    out.binding = std::move(b);
    return out;
}

// A 1080x1920 screen: the stick's centre at (150, 1770), radius 100; an ArrowUp button at
// (1000, 1840), a pointer-1 button at (1000, 1740), a "Jump" button at (80, 80).
struct Touch : ::testing::Test {
    TestWorld tw;
    RecordingGui gui{tw.world.services().screenState()};
    TouchControls* controls = nullptr;
    const InputSource& in = tw.world.services().input();
    std::vector<std::pair<Finger::Phase, Vector2>> freePointer;
    int frame = 0;

    void SetUp() override {
        tw.world.services().setGui(&gui);
        tw.world.services().touchScreen().setFreePointer(
            [this](Finger::Phase phase, Vector2 p) { freePointer.emplace_back(phase, p); });
        build(false);
    }
    void build(bool withScale) {
        tw.scene("Level", [&](World& w) {
            if (withScale) {
                w.createObject("Screen").addComponent<FixedScale>();
            }
            auto& tc = w.createObject("Controls").addComponent<TouchControls>();
            tc.stick.corner = ScreenCorner::BottomLeft;
            tc.stick.offset = {150, 150};
            tc.stick.radius = 100;
            tc.stick.forwardKey = Key::ArrowUp;
            TouchControls::Binding up, pointer, jump;
            up.key = Key::ArrowUp;
            pointer.pointer = 1;
            jump.button = "Jump";
            tc.buttons = {button(ScreenCorner::BottomRight, {80, 80}, up),
                          button(ScreenCorner::BottomRight, {80, 180}, pointer),
                          button(ScreenCorner::TopLeft, {80, 80}, jump)};
            controls = &tc;
        });
    }
    void finger(int id, Finger::Phase phase, float x, float y) {
        tw.world.services().touchScreen().next({id, phase, {x, y}});
    }
};

TEST_F(Touch, ControlsSitAtTheirCornersScaledByTheScreenController) {
    EXPECT_EQ(controls->scale(), 1.0f);
    EXPECT_EQ(controls->stickArea().centre, Vector2(150, 1770));
    EXPECT_EQ(controls->buttonArea(0).centre, Vector2(1000, 1840));
    EXPECT_EQ(controls->buttonArea(2).centre, Vector2(80, 80));
    build(true);
    EXPECT_EQ(controls->scale(), 2.0f);
    EXPECT_EQ(controls->stickArea().centre, Vector2(300, 1620));
    EXPECT_EQ(controls->stickArea().radius, 200.0f);
    EXPECT_EQ(controls->buttonArea(0).centre, Vector2(920, 1760));
    EXPECT_EQ(controls->buttonArea(0).radius, 80.0f);
    // A screen controller that goes away leaves the controls at reference size; they do not
    // look for another.
    tw.world.findObject("Screen")->destroy();
    tw.step();
    EXPECT_EQ(controls->scale(), 1.0f);
    EXPECT_EQ(controls->stickArea().centre, Vector2(150, 1770));
    tw.step();
    EXPECT_EQ(gui.repaintDraws().front().corners[0], Vector2(50, 1670)) << "the stick's base";
}

TEST_F(Touch, TheStickGivesTheDragOverItsRadius) {
    struct Case {
        Vector2 at;
        float horizontal, vertical;
        bool forward;
    } cases[] = {
        {{150, 1770}, 0.0f, 0.0f, false}, {{200, 1770}, 0.5f, 0.0f, false},
        {{150, 1670}, 0.0f, 1.0f, true},  {{100, 1830}, -0.5f, -0.6f, false},
        {{150, 1730}, 0.0f, 0.4f, false}, {{400, 1500}, 1.0f, 1.0f, true}, // clamped
    };
    finger(1, Finger::Phase::Down, 150, 1770);
    for (const Case& c : cases) {
        finger(1, Finger::Phase::Move, c.at.x, c.at.y);
        tw.step();
        EXPECT_NEAR(in.axis("Horizontal"), c.horizontal, 1e-5f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(in.axis("Vertical"), c.vertical, 1e-5f) << c.at.x << "," << c.at.y;
        EXPECT_EQ(in.keyHeld(Key::ArrowUp), c.forward) << c.at.x << "," << c.at.y;
    }
    EXPECT_FALSE(in.pointerPressed(0)) << "a finger on a control is no pointer";
    EXPECT_TRUE(freePointer.empty());
    finger(1, Finger::Phase::Up, 400, 1500);
    tw.step();
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    EXPECT_TRUE(in.keyReleased(Key::ArrowUp));
}

TEST_F(Touch, AButtonHoldsItsKeyWithPressAndReleaseInTheirFrames) {
    finger(2, Finger::Phase::Down, 1000, 1840);
    tw.step();
    EXPECT_TRUE(in.keyPressed(Key::ArrowUp));
    EXPECT_TRUE(in.keyHeld(Key::ArrowUp));
    EXPECT_TRUE(controls->buttonDown(0));
    finger(2, Finger::Phase::Move, 700, 1500); // sliding off keeps it held
    tw.step();
    EXPECT_FALSE(in.keyPressed(Key::ArrowUp));
    EXPECT_TRUE(in.keyHeld(Key::ArrowUp));
    finger(2, Finger::Phase::Up, 700, 1500);
    tw.step();
    EXPECT_FALSE(in.keyHeld(Key::ArrowUp));
    EXPECT_TRUE(in.keyReleased(Key::ArrowUp));
    // Down and up before one frame: a tap, held in its frame (the creatures ask "held") and
    // released in the next. The same for a named button ("Jump": the ape's jump button).
    finger(3, Finger::Phase::Down, 1000, 1840);
    finger(3, Finger::Phase::Up, 1000, 1840);
    finger(4, Finger::Phase::Down, 80, 80);
    finger(4, Finger::Phase::Up, 80, 80);
    tw.step();
    EXPECT_TRUE(in.keyPressed(Key::ArrowUp));
    EXPECT_FALSE(in.keyReleased(Key::ArrowUp));
    EXPECT_TRUE(in.keyHeld(Key::ArrowUp));
    EXPECT_TRUE(in.buttonHeld("Jump"));
    tw.step();
    EXPECT_FALSE(in.keyPressed(Key::ArrowUp));
    EXPECT_TRUE(in.keyReleased(Key::ArrowUp));
    EXPECT_FALSE(in.keyHeld(Key::ArrowUp));
    EXPECT_FALSE(in.buttonHeld("Jump"));
    tw.step();
    EXPECT_FALSE(in.keyReleased(Key::ArrowUp));
}

// A button bound to a key does all that the key does on a keyboard: the arrows push their axis
// fully (the creatures move by "Vertical", not by ArrowUp), Space holds "Jump".
TEST_F(Touch, AKeyButtonGivesWhatItsKeyGives) {
    tw.scene("Level", [&](World& w) {
        auto& tc = w.createObject("Controls").addComponent<TouchControls>();
        tc.stick.offset = {150, 150};
        tc.stick.radius = 100;
        auto bound = [](Key k) {
            TouchControls::Binding b;
            b.key = k;
            return b;
        };
        tc.buttons = {button(ScreenCorner::BottomRight, {80, 80}, bound(Key::ArrowUp)),
                      button(ScreenCorner::BottomRight, {80, 180}, bound(Key::ArrowDown)),
                      button(ScreenCorner::BottomRight, {80, 280}, bound(Key::ArrowLeft)),
                      button(ScreenCorner::BottomRight, {80, 380}, bound(Key::Space))};
    });
    const Vector2 up{1000, 1840}, down{1000, 1740}, left{1000, 1640}, space{1000, 1540};
    struct Case {
        std::vector<Vector2> held;
        Vector2 stick; // where a finger holds the stick; (0, 0) for not at all
        float horizontal, vertical;
        bool jump;
    } cases[] = {
        {{up}, {}, 0.0f, 1.0f, false},
        {{down}, {}, 0.0f, -1.0f, false},
        {{left}, {}, -1.0f, 0.0f, false},
        {{up, down}, {}, 0.0f, 0.0f, false},    // they cancel, as the arrow keys do
        {{up}, {200, 1830}, 0.5f, 1.0f, false}, // the stick pulled back a little: the button wins
        {{left}, {150, 1670}, -1.0f, 1.0f, false}, // each axis from its own control
        {{space}, {}, 0.0f, 0.0f, true},
    };
    int id = 10;
    for (const Case& c : cases) {
        std::vector<int> ids;
        for (Vector2 p : c.held) {
            ids.push_back(++id);
            finger(id, Finger::Phase::Down, p.x, p.y);
        }
        if (c.stick != Vector2{}) {
            ids.push_back(++id);
            finger(id, Finger::Phase::Down, 150, 1770);
            finger(id, Finger::Phase::Move, c.stick.x, c.stick.y);
        }
        tw.step();
        EXPECT_NEAR(in.axis("Horizontal"), c.horizontal, 1e-5f) << "case " << (&c - cases);
        EXPECT_NEAR(in.axis("Vertical"), c.vertical, 1e-5f) << "case " << (&c - cases);
        EXPECT_EQ(in.buttonHeld("Jump"), c.jump) << "case " << (&c - cases);
        for (int f : ids) {
            finger(f, Finger::Phase::Up, 0, 0);
        }
        tw.step();
        EXPECT_EQ(in.axis("Vertical"), 0.0f);
        EXPECT_EQ(in.axis("Horizontal"), 0.0f);
        EXPECT_FALSE(in.buttonHeld("Jump"));
    }
}

TEST_F(Touch, PointerAndNamedButtons) {
    finger(1, Finger::Phase::Down, 1000, 1740);
    finger(2, Finger::Phase::Down, 80, 80);
    tw.step();
    EXPECT_TRUE(in.pointerPressed(1));
    EXPECT_FALSE(in.pointerPressed(0));
    EXPECT_TRUE(in.buttonHeld("Jump"));
    tw.step();
    EXPECT_FALSE(in.pointerPressed(1)) << "a pointer button is pressed in one frame only";
    EXPECT_TRUE(in.buttonHeld("Jump"));
    finger(2, Finger::Phase::Up, 80, 80);
    tw.step();
    EXPECT_FALSE(in.buttonHeld("Jump"));
}

TEST_F(Touch, StickAndButtonsAtOnceEachWithItsFinger) {
    finger(1, Finger::Phase::Down, 150, 1770);
    finger(1, Finger::Phase::Move, 250, 1770);
    finger(2, Finger::Phase::Down, 1000, 1840);
    finger(3, Finger::Phase::Down, 1010, 1850); // a second finger on the same button
    finger(4, Finger::Phase::Down, 160, 1760);  // a second finger on the stick does nothing
    tw.step();
    EXPECT_EQ(in.axis("Horizontal"), 1.0f);
    EXPECT_TRUE(in.keyHeld(Key::ArrowUp));
    finger(4, Finger::Phase::Move, 150, 1600);
    finger(2, Finger::Phase::Up, 1000, 1840);
    tw.step();
    EXPECT_EQ(in.axis("Horizontal"), 1.0f);
    EXPECT_EQ(in.axis("Vertical"), 1.0f) << "the held ArrowUp button pushes forward";
    EXPECT_TRUE(in.keyHeld(Key::ArrowUp)) << "the other finger still holds the button";
    EXPECT_FALSE(in.keyReleased(Key::ArrowUp));
    finger(1, Finger::Phase::Up, 250, 1770);
    tw.step();
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_TRUE(in.keyHeld(Key::ArrowUp));
    finger(3, Finger::Phase::Up, 1010, 1850);
    tw.step();
    EXPECT_FALSE(in.keyHeld(Key::ArrowUp));
    EXPECT_TRUE(in.keyReleased(Key::ArrowUp));
    EXPECT_EQ(tw.world.services().touchScreen().fingersDown(), 1); // finger 4 rests on the stick
}

TEST_F(Touch, FingersOffTheControlsPointAtTheGame) {
    finger(5, Finger::Phase::Down, 540, 900);
    tw.step();
    EXPECT_TRUE(in.pointerPressed(0));
    finger(5, Finger::Phase::Move, 560, 920);
    finger(5, Finger::Phase::Up, 560, 920);
    tw.step();
    EXPECT_FALSE(in.pointerPressed(0));
    ASSERT_EQ(freePointer.size(), 3u);
    EXPECT_EQ(freePointer[0].first, Finger::Phase::Down);
    EXPECT_EQ(freePointer[0].second, Vector2(540, 900));
    EXPECT_EQ(freePointer[2].first, Finger::Phase::Up);
    EXPECT_EQ(freePointer[2].second, Vector2(560, 920));
}

TEST_F(Touch, ControlsThatGoAwayLeaveTheirFingersInert) {
    finger(1, Finger::Phase::Down, 1000, 1840);
    tw.step();
    ASSERT_TRUE(in.keyHeld(Key::ArrowUp));
    controls->object().setActive(false);
    tw.step();
    EXPECT_FALSE(in.keyHeld(Key::ArrowUp));
    finger(1, Finger::Phase::Up, 1000, 1840);
    tw.step();
    EXPECT_FALSE(in.pointerPressed(0));
    EXPECT_TRUE(freePointer.empty()) << "its lift is not a pointer tap";
    EXPECT_EQ(tw.world.services().touchScreen().fingersDown(), 0);
}

// The input layer keeps last frame's answers through frames in which no feed changed; what the
// controls answer also moves when they go away, and a held stick's axes when the screen does.
TEST_F(Touch, KeptAnswersFollowAStickOnAResizedScreenAndControlsThatGo) {
    const InputName vertical{"Vertical"};
    finger(1, Finger::Phase::Down, 150, 1720); // the stick, half forward
    for (int i = 0; i < 3; ++i) {
        tw.step();
        ASSERT_NEAR(in.axisOf(vertical), 0.5f, 1e-5f) << i;
    }
    // A taller screen: the stick's centre moves down under the finger.
    tw.world.services().screenState().resize(1080, 1970);
    tw.step();
    EXPECT_NEAR(in.axisOf(vertical), 1.0f, 1e-5f);
    finger(1, Finger::Phase::Up, 150, 1720);
    finger(2, Finger::Phase::Down, 1000, 1890); // the ArrowUp button
    for (int i = 0; i < 3; ++i) {
        tw.step();
        ASSERT_TRUE(in.keyHeld(Key::ArrowUp)) << i;
    }
    controls->setEnabled(false);
    tw.step();
    EXPECT_FALSE(in.keyHeld(Key::ArrowUp));
}

TEST_F(Touch, TheyDrawWhereTheyAreTouched) {
    finger(1, Finger::Phase::Down, 150, 1770);
    finger(1, Finger::Phase::Move, 200, 1720);
    finger(2, Finger::Phase::Down, 1000, 1840);
    tw.step();
    auto draws = gui.repaintDraws();
    // Without images: a square per control and the knob, each as a plain translucent label.
    ASSERT_GE(draws.size(), 5u);
    auto at = [&](Vector2 centre, float r) {
        for (const GuiDraw& d : draws) {
            if (d.corners[0] == Vector2(centre.x - r, centre.y - r) &&
                d.corners[2] == Vector2(centre.x + r, centre.y + r)) {
                return &d;
            }
        }
        return static_cast<const GuiDraw*>(nullptr);
    };
    const GuiDraw* base = at({150, 1770}, 100);
    const GuiDraw* knob = at({200, 1720}, 45);
    const GuiDraw* held = at({1000, 1840}, 40);
    const GuiDraw* idle = at({1000, 1740}, 40);
    ASSERT_TRUE(base && knob && held && idle);
    EXPECT_LT(base->style.backgroundColor.a, 1.0f);
    EXPECT_GT(base->style.backgroundColor.a, 0.0f);
    EXPECT_GT(held->style.backgroundColor.a, idle->style.backgroundColor.a);
}

TEST_F(Touch, SteadyFramesOfFingersAllocateNothing) {
    auto frame = [&](int i) {
        finger(1, i == 0 ? Finger::Phase::Down : Finger::Phase::Move, 150.0f + i % 50, 1700);
        finger(2, i % 2 ? Finger::Phase::Up : Finger::Phase::Down, 1000, 1840);
        tw.input().next(ScriptedInput::Change::tap(Key::KeyU));
        tw.step();
    };
    for (int i = 0; i < 10; ++i) {
        frame(i);
    }
    AllocationCounter counter;
    for (int i = 10; i < 110; ++i) {
        frame(i);
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(in.keyHeld(Key::ArrowUp));
}

// The stance button: presses alternate between its two keys, each held while the finger is on
// it, and its label tells what the next press gives.
TEST_F(Touch, AToggleAlternatesBetweenItsTwoKeys) {
    TouchControls::Binding battle;
    battle.key = Key::Digit2;
    TouchControls::Button stance = button(ScreenCorner::BottomRight, {80, 80}, battle);
    stance.toggleKey = Key::Digit1;
    stance.label = "battle";
    stance.toggleLabel = "calm";
    tw.scene("Level", [&](World& w) {
        controls = &w.createObject("Controls").addComponent<TouchControls>();
        controls->hasStick = false;
        controls->buttons = {stance};
    });
    struct Press {
        Key gives, notGives;
        const char* labelAfter;
    } presses[] = {{Key::Digit2, Key::Digit1, "calm"},
                   {Key::Digit1, Key::Digit2, "battle"},
                   {Key::Digit2, Key::Digit1, "calm"}};
    EXPECT_EQ(controls->buttonLabel(0), "battle");
    int id = 1;
    for (const Press& p : presses) {
        finger(id, Finger::Phase::Down, 1000, 1840);
        tw.step();
        EXPECT_TRUE(in.keyPressed(p.gives));
        EXPECT_TRUE(in.keyHeld(p.gives));
        EXPECT_FALSE(in.keyHeld(p.notGives));
        EXPECT_EQ(controls->buttonLabel(0), p.labelAfter);
        finger(id++, Finger::Phase::Up, 1000, 1840);
        tw.step();
        EXPECT_TRUE(in.keyReleased(p.gives));
        EXPECT_FALSE(in.keyHeld(p.gives));
    }
}

// The stance toggle keeps in step with the stance whoever changes it: the keyboard's 2 or 1,
// held or tapped within a frame, and quick taps on the toggle itself. Its label shows what its
// next press gives: "battle" while calm, "calm" while in battle.
TEST_F(Touch, AToggleFollowsItsKeysFromAnyFeed) {
    TouchControls::Binding battle;
    battle.key = Key::Digit2;
    TouchControls::Button stance = button(ScreenCorner::BottomRight, {80, 80}, battle);
    stance.toggleKey = Key::Digit1;
    stance.label = "battle";
    stance.toggleLabel = "calm";
    tw.scene("Level", [&](World& w) {
        controls = &w.createObject("Controls").addComponent<TouchControls>();
        controls->hasStick = false;
        controls->buttons = {stance};
    });
    DeviceInput& keyboard = tw.world.services().deviceInput();
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* label; // after the frame
        Key heldThisFrame; // the key the creature sees held in the frame
    };
    int id = 1;
    auto tapToggle = [&] {
        finger(id, Finger::Phase::Down, 1000, 1840);
        finger(id++, Finger::Phase::Up, 1000, 1840);
    };
    const Step steps[] = {
        {"2 held on the keyboard", [&] { keyboard.keyDown(Key::Digit2); }, "calm", Key::Digit2},
        {"2 let go", [&] { keyboard.keyUp(Key::Digit2); }, "calm", Key::Count},
        {"a quick tap on the toggle", tapToggle, "battle", Key::Digit1},
        {"its release", [] {}, "battle", Key::Count},
        {"2 tapped within a frame",
         [&] {
             keyboard.keyDown(Key::Digit2);
             keyboard.keyUp(Key::Digit2);
         },
         "calm", Key::Digit2},
        {"its release", [] {}, "calm", Key::Count},
        {"1 held on the keyboard", [&] { keyboard.keyDown(Key::Digit1); }, "battle", Key::Digit1},
        {"2 held as well: calm wins", [&] { keyboard.keyDown(Key::Digit2); }, "battle",
         Key::Digit1},
        {"both let go",
         [&] {
             keyboard.keyUp(Key::Digit1);
             keyboard.keyUp(Key::Digit2);
         },
         "battle", Key::Count},
        {"a quick tap on the toggle", tapToggle, "calm", Key::Digit2},
    };
    EXPECT_EQ(controls->buttonLabel(0), "battle");
    for (const Step& st : steps) {
        st.act();
        tw.step();
        EXPECT_EQ(controls->buttonLabel(0), st.label) << st.what;
        if (st.heldThisFrame != Key::Count) {
            EXPECT_TRUE(in.keyHeld(st.heldThisFrame)) << st.what;
        } else {
            EXPECT_FALSE(in.keyHeld(Key::Digit1) || in.keyHeld(Key::Digit2)) << st.what;
        }
    }
}

// Buttons in a group are neither drawn nor touchable until their opener opens the group; a
// second tap on the opener closes it again, and lets go of what its buttons held.
TEST_F(Touch, AGroupShowsAndTakesFingersOnlyWhileOpen) {
    TouchControls::Binding opener, f;
    f.key = Key::KeyF;
    TouchControls::Button more = button(ScreenCorner::BottomRight, {80, 80}, opener);
    more.opens = "more";
    TouchControls::Button lamp = button(ScreenCorner::BottomRight, {80, 180}, f);
    lamp.group = "more";
    lamp.label = "lamp";
    tw.scene("Level", [&](World& w) {
        controls = &w.createObject("Controls").addComponent<TouchControls>();
        controls->hasStick = false;
        controls->buttons = {more, lamp};
    });
    auto lampDrawn = [&] {
        for (const GuiDraw& d : gui.repaintDraws()) {
            if (d.kind == GuiDrawKind::Label && d.text == "lamp") {
                return true;
            }
        }
        return false;
    };
    // Closed: a finger on the lamp's place is a free pointer, and the lamp is not drawn.
    finger(1, Finger::Phase::Down, 1000, 1740);
    finger(1, Finger::Phase::Up, 1000, 1740);
    tw.step();
    EXPECT_FALSE(in.keyPressed(Key::KeyF));
    EXPECT_FALSE(controls->buttonShown(1));
    EXPECT_FALSE(lampDrawn());
    EXPECT_EQ(freePointer.size(), 2u);

    finger(2, Finger::Phase::Down, 1000, 1840);
    finger(2, Finger::Phase::Up, 1000, 1840);
    tw.step();
    EXPECT_TRUE(controls->buttonShown(1));
    EXPECT_TRUE(lampDrawn());
    EXPECT_FALSE(in.anyPressed()) << "the opener gives nothing but the group";

    finger(3, Finger::Phase::Down, 1000, 1740);
    tw.step();
    EXPECT_TRUE(in.keyPressed(Key::KeyF));
    // The opener again, while the lamp is held: the group closes and F lets go.
    finger(4, Finger::Phase::Down, 1000, 1840);
    tw.step();
    EXPECT_FALSE(controls->buttonShown(1));
    EXPECT_TRUE(in.keyReleased(Key::KeyF));
    EXPECT_FALSE(in.keyHeld(Key::KeyF));
    finger(3, Finger::Phase::Up, 1000, 1740);
    finger(4, Finger::Phase::Up, 1000, 1840);
    tw.step();
    EXPECT_FALSE(in.keyReleased(Key::KeyF)) << "the finger that held it lifts to nothing";
}

} // namespace
} // namespace wb::test
