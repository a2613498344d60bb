// The input layer the game reads, over all its feeds at once: the script, the real devices and
// the on-screen controls. A key's pressed and released are the combined key's changes, not any
// one feed's.
#include "engine/input/CombinedInput.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/input/TouchControls.h"
#include "engine/input/TouchScreen.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wb::test {
namespace {

// On a 1080x1920 screen: an on-screen P button at (1000, 1840), a Space button at (1000, 1740).
struct Feeds : ::testing::Test {
    TestWorld tw;
    const InputSource& in = tw.world.services().input();
    static constexpr Vector2 kP{1000, 1840};
    static constexpr Vector2 kSpace{1000, 1740};

    void SetUp() override {
        tw.scene("Level", [](World& w) {
            auto& tc = w.createObject("Controls").addComponent<TouchControls>();
            tc.hasStick = false;
            for (Key k : {Key::KeyP, Key::Space}) {
                TouchControls::Button b;
                b.offset = {80.0f, k == Key::KeyP ? 80.0f : 180.0f};
                b.radius = 40;
                b.binding.key = k;
                tc.buttons.push_back(b);
            }
        });
    }

    // One frame's acts, each two letters: the feed (s script, d devices, t touch) and what it
    // does (+ down, - up, ! a tap; "df" is the devices' focus lost).
    void act(Key key, const std::string& what) {
        const Vector2 at = key == Key::KeyP ? kP : kSpace;
        if (what == "s+") {
            tw.input().hold(key);
        } else if (what == "s-") {
            tw.input().release(key);
        } else if (what == "s!") {
            tw.input().tap(key);
        } else if (what == "d+") {
            tw.world.services().deviceInput().keyDown(key);
        } else if (what == "d-") {
            tw.world.services().deviceInput().keyUp(key);
        } else if (what == "d!") {
            tw.world.services().deviceInput().keyDown(key);
            tw.world.services().deviceInput().keyUp(key);
        } else if (what == "df") {
            tw.world.services().deviceInput().focusLost();
        } else if (what == "t+") {
            tw.world.services().touchScreen().next({7, Finger::Phase::Down, at});
        } else if (what == "t-") {
            tw.world.services().touchScreen().next({7, Finger::Phase::Up, at});
        } else {
            FAIL() << "unknown act " << what;
        }
    }
};

TEST_F(Feeds, PressedAndReleasedAreTheCombinedKeysChanges) {
    struct Frame {
        std::vector<std::string> acts;
        bool held, pressed, released;
    };
    struct Case {
        const char* name;
        Key key;
        std::vector<Frame> frames;
    } cases[] = {
        {"a finger presses and lifts P while the script holds it",
         Key::KeyP,
         {{{"s+"}, true, true, false},
          {{"t+"}, true, false, false},
          {{"t-"}, true, false, false},
          {{"s-"}, false, false, true}}},
        {"Space held by the script and by a finger, let go one after the other",
         Key::Space,
         {{{"s+"}, true, true, false},
          {{"t+"}, true, false, false},
          {{"s-"}, true, false, false},
          {{"t-"}, false, false, true},
          {{}, false, false, false}}},
        {"both feeds go down in one frame and up in one frame",
         Key::KeyP,
         {{{"s+", "t+"}, true, true, false}, {{"s-", "t-"}, false, false, true}}},
        {"the focus lost lets go of the keyboard's key, not of the script's",
         Key::KeyP,
         {{{"s+", "d+"}, true, true, false},
          {{"df"}, true, false, false},
          {{"d-"}, true, false, false},
          {{"s-"}, false, false, true}}},
        {"the focus lost with only the keyboard holding releases",
         Key::KeyP,
         {{{"d+"}, true, true, false}, {{"df"}, false, false, true}}},
        {"a scripted tap on a key the script holds leaves it held",
         Key::KeyP,
         {{{"s+"}, true, true, false},
          {{"s!"}, true, false, false},
          {{}, true, false, false},
          {{"s-"}, false, false, true}}},
        {"a keyboard tap on a key the script holds changes nothing",
         Key::Space,
         {{{"s+"}, true, true, false}, {{"d!"}, true, false, false}}},
        // A tap shorter than a frame is held in its frame and released in the next, so the
        // creatures' held tests see it, once.
        {"a keyboard tap with nothing else holding",
         Key::KeyP,
         {{{"d!"}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        {"a finger's tap on the button",
         Key::KeyP,
         {{{"t+", "t-"}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        {"a scripted tap is the script's own: pressed and released in its frame",
         Key::KeyP,
         {{{"s!"}, false, true, true}, {{}, false, false, false}}},
        {"two keyboard taps within one frame: two frames held, each pressed once",
         Key::KeyP,
         {{{"d!", "d!"}, true, true, false},
          {{}, true, true, true},
          {{}, false, false, true},
          {{}, false, false, false}}},
        {"a keyboard tap and then the focus lost, within one frame",
         Key::KeyP,
         {{{"d!", "df"}, true, true, false}, {{}, false, false, true}}},
        {"a keyboard tap while a finger holds the key changes nothing",
         Key::KeyP,
         {{{"t+"}, true, true, false}, {{"d!"}, true, false, false}, {{}, true, false, false}}},
        {"a keyboard let go and pressed again between two frames",
         Key::KeyP,
         {{{"d+"}, true, true, false}, {{"d-", "d+"}, true, true, true}}},
    };
    for (const Case& c : cases) {
        SetUp(); // a fresh level: the last case's fingers and keys are gone
        tw.world.services().deviceInput().focusLost();
        tw.input().release(c.key);
        tw.steps(2);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            for (const std::string& a : f.acts) {
                act(c.key, a);
            }
            tw.step();
            EXPECT_EQ(in.keyHeld(c.key), f.held) << c.name << ", frame " << i;
            EXPECT_EQ(in.keyPressed(c.key), f.pressed) << c.name << ", frame " << i;
            EXPECT_EQ(in.keyReleased(c.key), f.released) << c.name << ", frame " << i;
            EXPECT_EQ(in.anyPressed(), f.pressed) << c.name << ", frame " << i;
        }
    }
}

// The window losing the focus lets go of the devices' keys and fingers; the input script's
// finger (its touch events) stays on its button.
TEST_F(Feeds, LosingTheFocusLiftsTheDevicesFingersNotTheScripts) {
    SdlInput sdl(tw.world.services().deviceInput(), tw.world.services().touchScreen(), {});
    sdl.setView(Letterbox::fit(1080, 1920, 1080, 1920), 1080, 1920);
    tw.world.services().touchScreen().next({100, Finger::Phase::Down, kP}); // the script's
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 1;
    e.tfinger.x = kSpace.x / 1080.0f;
    e.tfinger.y = kSpace.y / 1920.0f;
    sdl.handle(e);
    tw.step();
    ASSERT_TRUE(in.keyHeld(Key::KeyP));
    ASSERT_TRUE(in.keyHeld(Key::Space));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.handle(focus);
    tw.step();
    EXPECT_TRUE(in.keyHeld(Key::KeyP));
    EXPECT_FALSE(in.keyReleased(Key::KeyP));
    EXPECT_FALSE(in.keyHeld(Key::Space));
    EXPECT_TRUE(in.keyReleased(Key::Space));
    EXPECT_EQ(tw.world.services().touchScreen().fingersDown(), 1);
}

// In a world without on-screen controls every feed comes to rest after a few quiet frames, and
// its frame's start then does nothing. A change to any of them after that is still seen in its
// frame, and its pressed / released flags still end after it with nothing more coming, although
// the combined layer kept the quiet frames' answers.
TEST(QuietFeeds, AChangeAfterQuietFramesIsSeenAndItsFlagsEnd) {
    struct Frame {
        bool held, pressed, released, pointer;
    };
    struct Case {
        const char* name;
        std::function<void(EngineServices&)> act;
        std::vector<Frame> frames;
    };
    const Vector2 somewhere{300, 400};
    const Case cases[] = {
        {"the script holds P",
         [](EngineServices& s) { s.scriptedInput().hold(Key::KeyP); },
         {{true, true, false, false}, {true, false, false, false}}},
        {"the script taps P",
         [](EngineServices& s) { s.scriptedInput().tap(Key::KeyP); },
         {{false, true, true, false}, {false, false, false, false}}},
        {"the script holds P from two frames on",
         [](EngineServices& s) {
             s.scriptedInput().at(s.frameClock().nextFrameCount() + 2,
                                  ScriptedInput::Change::hold(Key::KeyP));
         },
         {{false, false, false, false},
          {false, false, false, false},
          {true, true, false, false},
          {true, false, false, false}}},
        {"the script taps the pointer",
         [](EngineServices& s) { s.scriptedInput().tapPointer(0); },
         {{false, false, false, true}, {false, false, false, false}}},
        {"the keyboard presses P",
         [](EngineServices& s) { s.deviceInput().keyDown(Key::KeyP); },
         {{true, true, false, false}, {true, false, false, false}}},
        {"a keyboard tap on P, held for its frame",
         [](EngineServices& s) {
             s.deviceInput().keyDown(Key::KeyP);
             s.deviceInput().keyUp(Key::KeyP);
         },
         {{true, true, false, false}, {false, false, true, false}, {false, false, false, false}}},
        {"a finger goes down off every control",
         [&](EngineServices& s) {
             s.touchScreen().next({3, Finger::Phase::Down, somewhere});
         },
         {{false, false, false, true}, {false, false, false, false}}},
        {"a finger goes down two frames on",
         [&](EngineServices& s) {
             s.touchScreen().at(s.frameClock().nextFrameCount() + 2,
                                {3, Finger::Phase::Down, somewhere});
         },
         {{false, false, false, false},
          {false, false, false, false},
          {false, false, false, true},
          {false, false, false, false}}},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        tw.scene("Level", [](World&) {});
        const InputSource& in = tw.world.services().input();
        for (int quiet = 0; quiet < 5; ++quiet) {
            tw.step();
            ASSERT_FALSE(in.keyHeld(Key::KeyP) || in.keyPressed(Key::KeyP) ||
                         in.keyReleased(Key::KeyP) || in.pointerPressed(0))
                << c.name;
        }
        c.act(tw.world.services());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            tw.step();
            EXPECT_EQ(in.keyHeld(Key::KeyP), f.held) << c.name << ", frame " << i;
            EXPECT_EQ(in.keyPressed(Key::KeyP), f.pressed) << c.name << ", frame " << i;
            EXPECT_EQ(in.keyReleased(Key::KeyP), f.released) << c.name << ", frame " << i;
            EXPECT_EQ(in.pointerPressed(0), f.pointer) << c.name << ", frame " << i;
            EXPECT_EQ(in.anyPressed(), f.pressed || f.pointer) << c.name << ", frame " << i;
        }
    }
}

// On-screen controls made after quiet frames take the fingers that come down on them.
TEST_F(Feeds, ControlsMadeAfterQuietFramesTakeTheirFingers) {
    tw.scene("Bare", [](World&) {});
    tw.steps(5);
    tw.scene("Level", [](World& w) {
        auto& tc = w.createObject("Controls").addComponent<TouchControls>();
        tc.hasStick = false;
        TouchControls::Button b;
        b.offset = {80.0f, 80.0f};
        b.radius = 40;
        b.binding.key = Key::KeyP;
        tc.buttons.push_back(b);
    });
    tw.step();
    tw.world.services().touchScreen().next({7, Finger::Phase::Down, kP});
    tw.step();
    EXPECT_TRUE(in.keyHeld(Key::KeyP));
    EXPECT_TRUE(in.keyPressed(Key::KeyP));
    EXPECT_FALSE(in.pointerPressed(0));
}

} // namespace
} // namespace wb::test
