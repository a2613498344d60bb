// The input layer the game reads, over all its feeds at once: the script, the real devices and
// the on-screen controls. A key's pressed and released are the combined key's changes, not any
// one feed's.
#include "engine/input/CombinedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/input/TouchControls.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace wb::test
