// The input layer fed by real devices: SDL's keyboard, mouse and game-controller events turned
// into what the game reads, several sources at once, and the focus.
#include "engine/input/SdlInput.h"
#include "engine/input/SdlKeys.h"
#include "engine/input/TouchControls.h"
#include "support/TestWorld.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>

namespace wb::test {
namespace {

// Checks the path from SDL events to the answers that game code reads. The three plain tests look
// at the scancode mapping in both directions and at the arithmetic of the stick's dead zone. The
// rest share the Devices fixture, whose helpers fill in an SDL_Event and hand it to SdlInput,
// which feeds the world's DeviceInput and touch screen. Those tests send events, call tw.step() to
// let a frame take them in, and then read the InputSource. The last two go through SDL's own queue
// and pump() instead of calling handle() directly.
TEST(SdlKeys, ScancodesNameTheKeysByPosition) {
    // The mapping is not one to one: ESCAPE and AC_BACK both give "Escape", while RETURN and
    // KP_ENTER stay two different keys.
    struct Case {
        SDL_Scancode scancode;
        const char* code;
    } cases[] = {
        {SDL_SCANCODE_A, "KeyA"},
        {SDL_SCANCODE_W, "KeyW"},
        {SDL_SCANCODE_Z, "KeyZ"},
        {SDL_SCANCODE_1, "Digit1"},
        {SDL_SCANCODE_2, "Digit2"},
        {SDL_SCANCODE_9, "Digit9"},
        {SDL_SCANCODE_0, "Digit0"},
        {SDL_SCANCODE_KP_1, "Numpad1"},
        {SDL_SCANCODE_KP_2, "Numpad2"},
        {SDL_SCANCODE_RETURN, "Enter"},
        {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
        {SDL_SCANCODE_UP, "ArrowUp"},
        {SDL_SCANCODE_DOWN, "ArrowDown"},
        {SDL_SCANCODE_LEFT, "ArrowLeft"},
        {SDL_SCANCODE_RIGHT, "ArrowRight"},
        {SDL_SCANCODE_SPACE, "Space"},
        {SDL_SCANCODE_TAB, "Tab"},
        {SDL_SCANCODE_ESCAPE, "Escape"},
        {SDL_SCANCODE_AC_BACK, "Escape"},
        {SDL_SCANCODE_BACKSPACE, "Backspace"},
    };
    for (const Case& c : cases) {
        auto key = keyFromScancode(c.scancode);
        // ASSERT rather than EXPECT, because the next line dereferences the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(key.has_value()) << c.code;
        EXPECT_EQ(keyName(*key), c.code);
    }
    // Keys the game has no name for stay unnamed: the keypad's 3 is not Digit3.
    for (SDL_Scancode other :
         {SDL_SCANCODE_KP_3, SDL_SCANCODE_F1, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_UNKNOWN}) {
        EXPECT_FALSE(keyFromScancode(other).has_value()) << SDL_GetScancodeName(other);
    }
}

// The converse of the table above: it runs the mapping over the whole scancode range and collects
// what comes out. A Key that no scancode leads to fails here, with its name in the message.
TEST(SdlKeys, EveryKeyTheGameKnowsHasAPhysicalKey) {
    std::set<Key> reached;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        if (auto key = keyFromScancode(static_cast<SDL_Scancode>(sc))) {
            reached.insert(*key);
        }
    }
    // The casts rely on the Key values running from 0 to kKeyCount - 1 without gaps.
    for (int k = 0; k < kKeyCount; ++k) {
        EXPECT_TRUE(reached.count(static_cast<Key>(k))) << keyName(static_cast<Key>(k));
    }
}

TEST(DeviceInput, StickDeadZoneRescalesAndClamps) {
    struct Case {
        float raw, value;
    } cases[] = {{0.0f, 0.0f},   {0.1f, 0.0f}, {-0.2f, 0.0f},  {0.6f, 0.5f},
                 {-0.6f, -0.5f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.5f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(DeviceInput::stickValue(c.raw), c.value, 1e-6f) << c.raw;
    }
}

// A world with the SDL event translation in front of it, as a window has.
struct Devices : ::testing::Test {
    // Must stay the first member: sdl and in are initialised from its services, and members are
    // built in declaration order. In reverse, sdl is destroyed before the world it feeds.
    TestWorld tw;
    SdlInput sdl{tw.world.services().deviceInput(), tw.world.services().touchScreen(), {}};
    const InputSource& in = tw.world.services().input();

    // The window gets the size of the game's picture, so window pixels equal game pixels until a
    // test sets another view. The empty scene has no on-screen controls that could take a click.
    void SetUp() override {
        tw.scene("Level", [](World&) {});
        sdl.setView(Letterbox::fit(1080, 1920, 1080, 1920), 1080, 1920);
    }
    // Fills in the scancode but not the layout's keycode, since keys are told apart by their
    // position.
    void key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat ? 1 : 0;
        sdl.handle(e);
    }
    void window(Uint8 what, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = w;
        e.window.data2 = h;
        sdl.handle(e);
    }
    // pad is an SDL instance id. The tests make up ids such as 4 or 7 without opening a
    // controller; the first event from an id is enough for it to count as a pad.
    void padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        sdl.handle(e);
    }
    void padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(button);
        sdl.handle(e);
    }
    // x and y are window pixels, which the current view turns into game pixels. SDL_Event is a
    // union, so the member filled in has to be the one that belongs to the type.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        sdl.handle(e);
    }
};

TEST_F(Devices, KeysAreHeldPressedAndReleasedInTheirFrames) {
    key(SDL_KEYDOWN, SDL_SCANCODE_2);
    tw.step();
    EXPECT_TRUE(in.keyHeld(Key::Digit2));
    EXPECT_TRUE(in.keyPressed(Key::Digit2));
    EXPECT_FALSE(in.keyHeld(Key::Numpad2));
    key(SDL_KEYDOWN, SDL_SCANCODE_2, true); // the keyboard's repeat is no new press
    tw.step();
    EXPECT_TRUE(in.keyHeld(Key::Digit2));
    EXPECT_FALSE(in.keyPressed(Key::Digit2));
    key(SDL_KEYUP, SDL_SCANCODE_2);
    tw.step();
    EXPECT_FALSE(in.keyHeld(Key::Digit2));
    EXPECT_TRUE(in.keyReleased(Key::Digit2));
    // A step without new events: the release was an answer for one frame only.
    tw.step();
    EXPECT_FALSE(in.keyReleased(Key::Digit2));
}

// `xdotool key 2`, Space or a pad's button let go within a frame: held in its frame, so the
// creatures' held tests see it, and released in the next.
TEST_F(Devices, APressAndReleaseBetweenTwoFramesIsATapHeldForItsFrame) {
    key(SDL_KEYDOWN, SDL_SCANCODE_2);
    key(SDL_KEYUP, SDL_SCANCODE_2);
    key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    tw.step();
    EXPECT_TRUE(in.keyPressed(Key::Digit2));
    EXPECT_FALSE(in.keyReleased(Key::Digit2));
    EXPECT_TRUE(in.keyHeld(Key::Digit2));
    EXPECT_TRUE(in.buttonHeld("Jump"));
    EXPECT_TRUE(in.anyPressed());
    tw.step();
    EXPECT_FALSE(in.keyPressed(Key::Digit2));
    EXPECT_TRUE(in.keyReleased(Key::Digit2));
    EXPECT_FALSE(in.keyHeld(Key::Digit2));
    EXPECT_FALSE(in.buttonHeld("Jump"));
    EXPECT_FALSE(in.anyPressed());
    tw.step();
    EXPECT_FALSE(in.keyReleased(Key::Digit2));
}

TEST_F(Devices, LosingTheFocusLetsGoOfEverything) {
    key(SDL_KEYDOWN, SDL_SCANCODE_UP);
    key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    padAxis(4, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    tw.step();
    // These make sure that all three sources really are held; otherwise the checks after the focus
    // loss would pass without proving anything.
    ASSERT_TRUE(in.keyHeld(Key::ArrowUp));
    ASSERT_TRUE(in.buttonHeld("Jump"));
    ASSERT_EQ(in.axis("Horizontal"), 1.0f);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    tw.step();
    EXPECT_FALSE(in.keyHeld(Key::ArrowUp));
    EXPECT_TRUE(in.keyReleased(Key::ArrowUp));
    EXPECT_TRUE(in.keyReleased(Key::Space));
    EXPECT_FALSE(in.buttonHeld("Jump"));
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    // The pad never reported its stick as centred, so this 0 comes from the focus loss alone.
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    // The key-up that comes after the focus is back changes nothing.
    key(SDL_KEYUP, SDL_SCANCODE_UP);
    tw.step();
    EXPECT_FALSE(in.keyReleased(Key::ArrowUp));
}

// The source with the largest absolute value gives the axis. With A held and the script at 0.4,
// |-1| beats 0.4 and "Horizontal" is -1; opposite arrows add up to 0, so there the script's 0.4 is
// left. The comparisons are exact because a key gives its full value in the first frame, with no
// ramp.
TEST_F(Devices, DigitalAxesAreFullAtOnceAndTheLargestSourceWins) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        float scripted; // "Horizontal" from the script
        float horizontal;
        float vertical;
    } cases[] = {
        {{SDL_SCANCODE_LEFT}, 0.0f, -1.0f, 0.0f},
        {{SDL_SCANCODE_D}, 0.0f, 1.0f, 0.0f},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT}, 0.0f, 1.0f, 1.0f},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0.4f, 0.4f, 0.0f}, // they cancel: the script
        {{SDL_SCANCODE_DOWN}, 0.4f, 0.4f, -1.0f},
        // W and S are no arrows: forward belongs to ArrowUp, which is also the walk key.
        {{SDL_SCANCODE_W}, 0.0f, 0.0f, 0.0f},
        {{SDL_SCANCODE_S}, 0.0f, 0.0f, 0.0f},
        {{SDL_SCANCODE_A}, 0.4f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        for (SDL_Scancode k : c.keys) {
            key(SDL_KEYDOWN, k);
        }
        // Set in every case, also to 0, so that no case depends on what the one before it
        // scripted.
        tw.input().setAxis("Horizontal", c.scripted);
        tw.step();
        EXPECT_EQ(in.axis("Horizontal"), c.horizontal) << SDL_GetScancodeName(c.keys[0]);
        EXPECT_EQ(in.axis("Vertical"), c.vertical) << SDL_GetScancodeName(c.keys[0]);
        // Without letting go, keys would pile up: LEFT from the first case would cancel D in the
        // second.
        for (SDL_Scancode k : c.keys) {
            key(SDL_KEYUP, k);
        }
        tw.step();
    }
}

TEST_F(Devices, PadsComeAndGoWithTheirStickAndButtons) {
    // SDL's Y axis is negative upwards while "Vertical" is positive forwards, so the sign turns
    // round on the way.
    padAxis(7, SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed fully forward
    // 3000 of 32767 is about 0.09, inside the dead zone, so "Horizontal" must be exactly 0 below.
    padAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 3000);   // resting a little off centre
    padButton(7, SDL_CONTROLLER_BUTTON_A, true);
    tw.step();
    EXPECT_EQ(tw.world.services().deviceInput().padCount(), 1);
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_TRUE(in.keyHeld(Key::ArrowUp)) << "forward on the stick walks like the arrow key";
    EXPECT_TRUE(in.buttonHeld("Jump"));
    EXPECT_TRUE(in.keyPressed(Key::Space));

    // A second pad: its half-way stick loses against the first pad's full one.
    padAxis(9, SDL_CONTROLLER_AXIS_LEFTY, 19660);
    padButton(9, SDL_CONTROLLER_BUTTON_BACK, true);
    tw.step();
    EXPECT_EQ(tw.world.services().deviceInput().padCount(), 2);
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    EXPECT_TRUE(in.keyPressed(Key::Escape));

    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal, SDL puts the instance id here, the same number the axis and button events
    // carry.
    gone.cdevice.which = 7;
    sdl.handle(gone);
    tw.step();
    EXPECT_EQ(tw.world.services().deviceInput().padCount(), 1);
    // Only pad 9 is left. 19660 of 32767 is about 0.6, which the dead zone turns into 0.5,
    // negative because the stick is pulled back. The raw value is not exactly 0.6, hence the
    // tolerance.
    EXPECT_NEAR(in.axis("Vertical"), -0.5f, 1e-3f);
    // Pulling the pad out counts as letting go: what it held gives a release edge, though no
    // button-up event came.
    EXPECT_TRUE(in.keyReleased(Key::ArrowUp));
    EXPECT_FALSE(in.buttonHeld("Jump"));
    EXPECT_TRUE(in.keyReleased(Key::Space));
    EXPECT_TRUE(in.keyHeld(Key::Escape)) << "the other pad still holds its back button";
}

TEST_F(Devices, MouseButtonsArePointerButtons) {
    mouse(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_BUTTON_MIDDLE);
    tw.step();
    EXPECT_FALSE(in.pointerPressed(0));
    EXPECT_TRUE(in.pointerPressed(1));
    EXPECT_TRUE(in.pointerPressed(2));
    mouse(SDL_MOUSEBUTTONDOWN, 500, 500);
    tw.step();
    EXPECT_TRUE(in.pointerPressed(0)) << "the primary button off the controls is pointer 0";
    // The right and middle buttons were never let go, yet they give no second press:
    // pointerPressed answers for the frame of the press only.
    EXPECT_FALSE(in.pointerPressed(1));
    mouse(SDL_MOUSEBUTTONUP, 500, 500);
    tw.step();
    EXPECT_FALSE(in.pointerPressed(0));
}

// The game's 1080x1920 picture in a square window is letterboxed: bars left and right, and
// clicks land on the on-screen controls at the game's pixels, before and after a resize.
TEST_F(Devices, PointerPositionsMapThroughTheLetterbox) {
    SceneObject* o = nullptr;
    tw.scene("Level", [&](World& w) {
        o = &w.createObject("Controls");
        auto& tc = o->addComponent<TouchControls>();
        // With no stick, the button is the only control, so a click beside it has to become
        // pointer 0.
        tc.hasStick = false;
        TouchControls::Button b;
        b.corner = ScreenCorner::TopLeft;
        b.offset = {100, 100};
        b.radius = 50;
        b.binding.key = Key::KeyM;
        tc.buttons = {b};
    });
    struct Case {
        float windowW, windowH;
    } sizes[] = {{800, 800}, {1000, 600}, {540, 960}, {2000, 1000}};
    for (const Case& s : sizes) {
        const Letterbox box = Letterbox::fit(1080, 1920, s.windowW, s.windowH);
        sdl.setView(box, s.windowW, s.windowH);
        EXPECT_NEAR(box.width / box.height, 1080.0f / 1920.0f, 1e-4f);
        // The button's centre (100, 100) in the game, seen in the window.
        const Vector2 onButton = box.toWindow({100, 100});
        // This is 60 game pixels below the centre, 10 beyond the radius. The casts to int drop
        // less than one window pixel, under 3.2 game pixels at the smallest scale here (600 / 1920
        // = 0.3125), so the point stays outside.
        const Vector2 justOff = box.toWindow({100, 160});
        mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(justOff.x), static_cast<int>(justOff.y));
        mouse(SDL_MOUSEBUTTONUP, static_cast<int>(justOff.x), static_cast<int>(justOff.y));
        tw.step();
        EXPECT_FALSE(in.keyPressed(Key::KeyM)) << s.windowW << "x" << s.windowH;
        EXPECT_TRUE(in.pointerPressed(0));
        mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(onButton.x), static_cast<int>(onButton.y));
        tw.step();
        EXPECT_TRUE(in.keyPressed(Key::KeyM)) << s.windowW << "x" << s.windowH;
        // A click that a control takes must not reach the game as a pointer as well.
        EXPECT_FALSE(in.pointerPressed(0));
        mouse(SDL_MOUSEBUTTONUP, static_cast<int>(onButton.x), static_cast<int>(onButton.y));
        tw.step();
        EXPECT_TRUE(in.keyReleased(Key::KeyM));
    }
    // On the bar beside the picture a click is no click at all.
    const Letterbox box = Letterbox::fit(1080, 1920, 800, 800);
    sdl.setView(box, 800, 800);
    // The scale is 800 / 1920, so the picture is 450 wide and each bar (800 - 450) / 2 = 175. The
    // click at x = 100 is therefore on the left bar.
    EXPECT_NEAR(box.x, 175.0f, 1e-3f);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 400);
    tw.step();
    EXPECT_FALSE(in.pointerPressed(0));
    EXPECT_EQ(tw.world.services().touchScreen().fingersDown(), 0);
}

TEST_F(Devices, TouchesAreFingersInWindowFractions) {
    const Letterbox box = Letterbox::fit(1080, 1920, 1000, 1000);
    sdl.setView(box, 1000, 1000);
    std::vector<std::pair<Finger::Phase, Vector2>> seen;
    tw.world.services().touchScreen().setFreePointer(
        [&](Finger::Phase phase, Vector2 p) { seen.emplace_back(phase, p); });
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 12345;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    sdl.handle(e);
    // The same event is reused, so the lift carries the id and position of the touch it ends.
    e.type = SDL_FINGERUP;
    sdl.handle(e);
    tw.step();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, Finger::Phase::Down);
    // The picture is 562.5 wide and starts at x = 218.75. Half the window is 500, and (500 -
    // 218.75) / (1000 / 1920) = 540, the middle of the game's width.
    EXPECT_NEAR(seen[0].second.x, 540.0f, 0.01f);
    EXPECT_NEAR(seen[0].second.y, 960.0f, 0.01f);
    EXPECT_EQ(seen[1].first, Finger::Phase::Up);
    EXPECT_TRUE(in.pointerPressed(0));
}

// Events travel through SDL's own queue under the offscreen video driver: no display needed.
TEST_F(Devices, EventsPushedThroughSdlArrive) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_M;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    e.type = SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    bool quit = false;
    SdlInput::Hooks hooks;
    hooks.quit = [&] { quit = true; };
    SdlInput pumped(tw.world.services().deviceInput(), tw.world.services().touchScreen(), hooks);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    pumped.pump();
    tw.step();
    EXPECT_TRUE(in.keyPressed(Key::KeyM));
    EXPECT_TRUE(in.keyHeld(Key::KeyM));
    tw.step();
    EXPECT_TRUE(in.keyReleased(Key::KeyM));
    EXPECT_TRUE(quit);
    SDL_Quit();
}

// A pad plugged in while the game runs: SDL's virtual joystick, opened as a game controller when
// SDL announces it, its stick and buttons read, and let go of when it is pulled out.
TEST_F(Devices, APadPluggedInAndOutWhileTheGameRuns) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SdlInput pads(tw.world.services().deviceInput(), tw.world.services().touchScreen(), {});
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test's own handle, needed to move the virtual stick and buttons; pads opens the device
    // for itself during pump().
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    pads.pump();
    tw.step();
    EXPECT_EQ(pads.openPads(), 1);
    EXPECT_EQ(tw.world.services().deviceInput().padCount(), 1);

    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // Virtual values take effect only at an update, which turns them into the events that pump()
    // then reads.
    SDL_JoystickUpdate();
    pads.pump();
    tw.step();
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    EXPECT_TRUE(in.buttonHeld("Jump"));

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    pads.pump();
    tw.step();
    EXPECT_EQ(pads.openPads(), 0);
    // The stick was still pushed and A still down when the pad went, so both must be cleared by
    // the removal.
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    EXPECT_FALSE(in.buttonHeld("Jump"));
    SDL_Quit();
}

} // namespace
} // namespace wb::test
