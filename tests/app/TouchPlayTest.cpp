// Playing a level through its on-screen controls, with an input script's touches on the real
// scene files, exactly as a finger plays them.
#include "app/Game.h"
#include "engine/input/TouchControls.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

// Plays the shipped levels and the menu with scripted touches and checks the input, animation
// values, positions and scene changes that follow. Level's constructor starts a throwaway game to
// measure where the controls lie. A test turns those points into events with touch, hands them to
// play, which builds and starts the real game, and then advances it with runTo. The options may be
// changed between construction and play. The controls pointer and the creatures can be used only
// after play has succeeded.
struct Level {
    fs::path dir = fs::temp_directory_path() / ("wildbeast-touch-" + std::to_string(::getpid()));
    std::unique_ptr<Game> game;
    // Set by play and pointing into the current game, so a pointer saved from an earlier play must
    // not be used after the next one.
    TouchControls* controls = nullptr;

    explicit Level(const char* scene) {
        GameOptions options;
        options.scene = scene;
        options.dataDir = dir.string();
        options.realtime = false;
        options.adsMode = "silent";
        // The script is set once the controls' positions are known: a first game finds them.
        Game probe(options, "[]");
        std::string error;
        EXPECT_TRUE(probe.start(error)) << error;
        probe.step();
        // layout points into probe, which lives only until the constructor returns. The areas are
        // therefore copied out as values below and the pointer is cleared afterwards.
        locate(probe, [&](TouchControls& tc) { layout = &tc; });
        if (layout == nullptr) {
            ADD_FAILURE() << "no TouchControls in " << scene;
            return;
        }
        this->options = options;
        probeStick = layout->stickArea();
        // Hidden buttons are measured as well, since buttonShown is not asked. That is how a test
        // can aim at a button which appears only once its group is open.
        for (std::size_t i = 0; i < layout->buttons.size(); ++i) {
            buttons.emplace_back(layout->buttons[i].label, layout->buttonArea(i).centre);
        }
        layout = nullptr;
    }
    ~Level() { fs::remove_all(dir); }

    // When no object carries TouchControls, found is not called and the caller's pointer stays as
    // it was; the constructor relies on this to report a scene without controls.
    static void locate(Game& g, const std::function<void(TouchControls&)>& found) {
        g.world().forEachObject([&](SceneObject& o) {
            if (auto* tc = o.getComponent<TouchControls>()) {
                found(*tc);
                return false;
            }
            return true;
        });
    }
    // The label must match the scene's text exactly. An unknown one fails the test but still
    // returns a default point, so the test runs on with a touch in the wrong place.
    Vector2 button(const std::string& label) const {
        for (const auto& [l, p] : buttons) {
            if (l == label) {
                return p;
            }
        }
        ADD_FAILURE() << "no button " << label;
        return {};
    }
    // Writes one script event: frame 1, id 1, "down" at (150, 300) becomes {"frame": 1, "touch":
    // {"id": 1, "down": [150, 300]}}. The id ties the down, move and up of one finger together.
    static std::string touch(int frame, int id, const char* phase, Vector2 p) {
        std::ostringstream s;
        s << R"({"frame": )" << frame << R"(, "touch": {"id": )" << id << R"(, ")" << phase
          << R"(": [)" << p.x << ", " << p.y << "]}}";
        return s.str();
    }
    void play(const std::vector<std::string>& events) {
        std::string script = "[";
        for (std::size_t i = 0; i < events.size(); ++i) {
            // The comma goes before every event but the first, so an empty list gives the valid
            // script [].
            script += (i ? ",\n" : "") + events[i];
        }
        script += "]";
        // May be called repeatedly on one Level: each call starts a fresh game from the current
        // options, while the data folder stays until the Level is destroyed.
        game = std::make_unique<Game>(options, script);
        std::string error;
        ASSERT_TRUE(game->start(error)) << error;
        locate(*game, [&](TouchControls& tc) { controls = &tc; });
    }
    SceneObject& creature(const char* name) { return *game->world().findObject(name); }
    int moving(const char* name) {
        return creature(name).getComponent<AnimationStateMachine>()->integer("moving");
    }
    // Steps until frame `frame` has run.
    void runTo(int frame) {
        // Frames only go forward: asking for a frame that has already run does nothing, so a test
        // has to check its frames in rising order.
        while (game->world().services().clock().frameCount() < static_cast<std::uint64_t>(frame)) {
            game->step();
        }
    }

    GameOptions options;
    TouchControls* layout = nullptr;
    TouchControls::Circle probeStick;
    // Centres in pixels of the probe's screen. They do not follow a later change of screen size in
    // options; a test that makes one must ask the running game's controls instead.
    std::vector<std::pair<std::string, Vector2>> buttons;
};

TEST(TouchPlay, TheStickWalksTheWolf) {
    Level level("Wolf");
    const Vector2 c = level.probeStick.centre;
    const float r = level.probeStick.radius;
    EXPECT_EQ(r, 150.0f) << "75 reference units at the 200 % level";
    // Screen y grows downwards, so c.y - r is full forward. The finger lands in the centre at
    // frame 1, pushes forward at 2, adds half a deflection to the right at 62 and lifts at 92.
    level.play({Level::touch(1, 1, "down", c), Level::touch(2, 1, "move", {c.x, c.y - r}),
                Level::touch(62, 1, "move", {c.x + r / 2, c.y - r}),
                Level::touch(92, 1, "up", {c.x + r / 2, c.y - r})});
    level.runTo(2);
    const InputSource& in = level.game->world().services().input();
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_EQ(level.moving("Wolf"), 1) << "forward on the stick holds ArrowUp: the walk";
    const float z0 = level.creature("Wolf").transform().position().z;
    // Frames 3 to 62 are 60 steps, one second of game time. The sideways push starts in the last
    // of them, which the tolerance has to absorb.
    level.runTo(62);
    const float z1 = level.creature("Wolf").transform().position().z;
    EXPECT_NEAR(z1 - z0, 6.0f, 0.05f) << "a second of walking at 6 units per second";
    // The finger is now at (0.5, 1) radii, outside the circle. Horizontal must still read 0.5;
    // pulling the point back to the rim would give about 0.447.
    EXPECT_NEAR(in.axis("Horizontal"), 0.5f, 1e-5f);
    level.runTo(92);
    // Frames 62 to 91 are 30 turning frames of 0.5 degrees each, which makes 15. The tolerance of
    // 0.6 allows for one such frame more or less.
    EXPECT_NEAR(level.creature("Wolf").transform().localEulerAngles().y, 15.0f, 0.6f)
        << "half a second at half deflection: 60 * 0.5 * 0.5 degrees";
    level.runTo(93);
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    EXPECT_EQ(level.moving("Wolf"), 0);
}

TEST(TouchPlay, TheUpButtonWalksAndTheBattleButtonMakesItARun) {
    Level level("Wolf");
    const Vector2 more = level.button("☰");
    const Vector2 up = level.button("⇧");
    const Vector2 two = level.button("⚡");
    // The walk button sits behind the "more" button: open it, then hold the walk.
    level.play({Level::touch(1, 3, "down", more), Level::touch(1, 3, "up", more),
                Level::touch(2, 1, "down", up), Level::touch(30, 2, "down", two),
                Level::touch(34, 2, "up", two), Level::touch(60, 1, "up", up)});
    // Frame 29 is the last one before the stance button goes down, so the change seen at frame 30
    // can come only from that press.
    level.runTo(29);
    EXPECT_EQ(level.moving("Wolf"), 1);
    auto* anim = level.creature("Wolf").getComponent<AnimationStateMachine>();
    EXPECT_EQ(anim->integer("battle"), 0);
    level.runTo(30);
    EXPECT_EQ(anim->integer("battle"), 1);
    EXPECT_EQ(level.moving("Wolf"), 2) << "the battle run, in the very frame of the press";
    // Finger 2 left at frame 34 and finger 1 lifts at 60, so frame 59 shows the stance outliving
    // its button while the walk is still held.
    level.runTo(59);
    EXPECT_EQ(level.moving("Wolf"), 2) << "the stance stays after the button is let go";
    level.runTo(60);
    EXPECT_EQ(level.moving("Wolf"), 0);
}

TEST(TouchPlay, StickAndBattleButtonTogetherRunTheWolf) {
    Level level("Wolf");
    const Vector2 c = level.probeStick.centre;
    const float r = level.probeStick.radius;
    const Vector2 two = level.button("⚡");
    // The finger lands on the stick's upper rim with no move after it, so the landing point alone
    // has to give full forward deflection.
    level.play({Level::touch(1, 1, "down", {c.x, c.y - r}), Level::touch(1, 2, "down", two),
                Level::touch(122, 2, "up", two), Level::touch(122, 1, "up", c)});
    // Measuring from frame 61 leaves the start of the run out. Frame 121 is 60 steps later and the
    // last before both fingers lift at 122.
    level.runTo(61);
    const float z0 = level.creature("Wolf").transform().position().z;
    EXPECT_EQ(level.moving("Wolf"), 2);
    level.runTo(121);
    EXPECT_NEAR(level.creature("Wolf").transform().position().z - z0, 21.0f, 0.1f)
        << "a second of the battle run at 21 units per second";
}

// The game keeps the controls' draws for whoever reads them: someone outside (a test), the
// trace's GUI draws, a script that waits on what was drawn. With no reader none are kept, and
// the play is the same frame for frame.
TEST(TouchPlay, TheControlsDrawsAreKeptOnlyForSomeoneWhoReadsThem) {
    Level level("Wolf");
    const Vector2 c = level.probeStick.centre;
    const float r = level.probeStick.radius;
    const Vector2 two = level.button("⚡");
    const std::vector<std::string> touches = {
        Level::touch(1, 1, "down", {c.x + r / 2, c.y - r}), Level::touch(20, 2, "down", two),
        Level::touch(40, 2, "up", two), Level::touch(50, 1, "up", c)};
    std::vector<std::string> waiting = touches;
    // This wait is itself a reader of the draws, and the path must still equal the one played
    // without it.
    waiting.push_back(R"({"frame": 2, "wait": {"drawnTexture": "touch/stick_knob"}})");
    struct Case {
        const char* what;
        bool readOutside;
        bool traceGui;
        bool waitsOnDraws;
        bool kept;
    };
    // Each row turns on at most one reader, so a row that fails names the reader responsible.
    const Case cases[] = {
        {"read from outside", true, false, false, true},
        {"no reader", false, false, false, false},
        {"the trace's GUI draws", false, true, false, true},
        {"a wait on a drawn texture", false, false, true, true},
    };
    std::vector<Vector3> reference;
    for (const Case& k : cases) {
        level.options.guiDrawsReadOutside = k.readOutside;
        level.options.traceGui = k.traceGui;
        // The path is emptied again when tracing is off, because options carries over from one
        // case to the next.
        level.options.traceFile = k.traceGui ? (level.dir / "gui.trace").string() : "";
        level.play(k.waitsOnDraws ? waiting : touches);
        std::vector<Vector3> path;
        for (int f = 1; f <= 60; ++f) {
            level.runTo(f);
            path.push_back(level.creature("Wolf").transform().position());
        }
        // Looks at the draws left after frame 60, once all touches have ended; the controls are
        // still drawn then, so an empty list means none were kept.
        EXPECT_EQ(!level.game->gui().repaintDraws().empty(), k.kept) << k.what;
        // The first case supplies the reference and is compared with itself; the later three are
        // the real comparison.
        if (reference.empty()) {
            reference = path;
        }
        ASSERT_EQ(path.size(), reference.size());
        for (std::size_t i = 0; i < path.size(); ++i) {
            EXPECT_EQ(path[i], reference[i]) << k.what << ", frame " << i + 1;
        }
    }
    // Guards the comparison above: a wolf that never moved would give equal paths in all cases.
    EXPECT_GT(reference.back().z - reference.front().z, 1.0f) << "the stick walked the wolf";
}

TEST(TouchPlay, TheApeJumpsWithTheNamedButton) {
    Level level("Ape");
    const Vector2 jump = level.button("⬆");
    level.play({Level::touch(5, 1, "down", jump), Level::touch(20, 1, "up", jump)});
    // Checked one frame after the press and, further down, one frame after the release, so the
    // exact frame in which the button changes is left open here.
    level.runTo(6);
    EXPECT_TRUE(level.game->world().services().input().buttonHeld("Jump"));
    EXPECT_EQ(level.moving("Ape"), 7);
    level.runTo(21);
    EXPECT_FALSE(level.game->world().services().input().buttonHeld("Jump"));
}

// The shipped controls, closed and with their group open, on a small and a large phone: no two
// overlap (the stick by the whole reach it takes fingers in), each lies on the screen, the
// attack button is the largest, and every key, pointer and named button the levels had is
// still given by a button.
TEST(TouchPlay, TheShippedControlsAreApartOnScreenAndKeepEveryBinding) {
    struct Screen {
        int width, height;
        float dpi;
    } screens[] = {{540, 960, 210.0f}, {1080, 1920, 420.0f}};
    struct Creature {
        const char* scene;
        std::vector<std::string> bindings;
    } creatures[] = {
        {"Wolf",
         {"pointer 0", "pointer 1", "pointer 2", "Space", "ArrowUp", "KeyM", "Digit2", "KeyO",
          "Digit1", "KeyU", "KeyI", "KeyF", "Escape"}},
        {"Ape",
         {"pointer 0", "pointer 1", "pointer 2", "button Jump", "Space", "ArrowUp", "Digit2",
          "KeyP", "Digit1", "KeyO", "KeyU", "KeyF", "KeyI", "KeyC", "Escape"}},
    };
    for (const Creature& c : creatures) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(testing::Message() << c.scene << " " << screen.width << "x"
                                            << screen.height << " @ " << screen.dpi);
            Level level(c.scene);
            level.options.screenWidth = screen.width;
            level.options.screenHeight = screen.height;
            level.options.dpi = screen.dpi;
            level.play({});
            level.game->step();
            TouchControls& tc = *level.controls;
            auto expectApartAndOnScreen = [&](const char* state) {
                SCOPED_TRACE(state);
                std::vector<TouchControls::Circle> shown;
                TouchControls::Circle stick = tc.stickArea();
                stick.radius *= TouchControls::kStickReach;
                shown.push_back(stick);
                for (std::size_t i = 0; i < tc.buttons.size(); ++i) {
                    if (tc.buttonShown(i)) {
                        shown.push_back(tc.buttonArea(i));
                    }
                }
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    const TouchControls::Circle& a = shown[i];
                    EXPECT_GE(a.centre.x - a.radius, 0.0f) << "control " << i;
                    EXPECT_GE(a.centre.y - a.radius, 0.0f) << "control " << i;
                    EXPECT_LE(a.centre.x + a.radius, float(screen.width)) << "control " << i;
                    EXPECT_LE(a.centre.y + a.radius, float(screen.height)) << "control " << i;
                    for (std::size_t j = i + 1; j < shown.size(); ++j) {
                        const TouchControls::Circle& b = shown[j];
                        const float dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y;
                        EXPECT_GT(std::sqrt(dx * dx + dy * dy), a.radius + b.radius)
                            << "controls " << i << " and " << j << " overlap";
                    }
                }
                return shown.size();
            };
            // Closed: the stick and four buttons: attack, jump, the stance, and "more"; and the
            // pause at the top.
            EXPECT_EQ(expectApartAndOnScreen("closed"), 6u);
            std::optional<std::size_t> opener, attack;
            std::vector<std::string> given;
            for (std::size_t i = 0; i < tc.buttons.size(); ++i) {
                const TouchControls::Button& b = tc.buttons[i];
                if (!b.opens.empty()) {
                    opener = i;
                }
                if (b.binding.pointer == 0) {
                    attack = i;
                }
                if (b.binding.key) {
                    given.push_back(std::string(keyName(*b.binding.key)));
                }
                if (b.toggleKey) {
                    given.push_back(std::string(keyName(*b.toggleKey)));
                }
                if (b.binding.pointer >= 0) {
                    given.push_back("pointer " + std::to_string(b.binding.pointer));
                }
                if (!b.binding.button.empty()) {
                    given.push_back("button " + b.binding.button);
                }
                EXPECT_FALSE(b.label.empty()) << "button " << i << " has an icon";
            }
            for (const std::string& binding : c.bindings) {
                EXPECT_NE(std::find(given.begin(), given.end(), binding), given.end())
                    << binding << " is given by no button";
            }
            ASSERT_TRUE(opener && attack);
            for (std::size_t i = 0; i < tc.buttons.size(); ++i) {
                if (i != *attack) {
                    EXPECT_GT(tc.buttonArea(*attack).radius, tc.buttonArea(i).radius * 1.4f);
                }
            }
            const Vector2 at = tc.buttonArea(*opener).centre;
            ASSERT_TRUE(tc.claimFinger(99, at));
            tc.liftFinger(99, at);
            EXPECT_EQ(expectApartAndOnScreen("open"), tc.buttons.size() + 1);
        }
    }
}

TEST(TouchPlay, AFingerTapsTheMenusButtons) {
    GameOptions options;
    options.scene = "Menu";
    options.dataDir = (fs::temp_directory_path() / "wildbeast-touch-menu").string();
    options.realtime = false;
    options.adsMode = "silent";
    Game probe(options, "[]");
    std::string error;
    ASSERT_TRUE(probe.start(error)) << error;
    probe.step();
    const Rect r = probe.world()
                       .findObject("Menu/Ape")
                       ->getComponent<UiRect>()
                       ->screenRect({1080.0f, 1920.0f});
    const Vector2 on(r.x + r.width / 2, r.y + r.height / 2);
    // 200 pixels to the right of the button and 200 above its top edge, clear of it in both
    // directions.
    const Vector2 off(r.x + r.width + 200, r.y - 200);
    // Down on the button and up beside it is no click; down and up on it is.
    Game game(options, "[" + Level::touch(2, 1, "down", on) + "," + Level::touch(4, 1, "up", off) +
                           "," + Level::touch(10, 2, "down", on) + "," +
                           Level::touch(13, 2, "up", on) + "]");
    ASSERT_TRUE(game.start(error)) << error;
    // Twelve frames include the release beside the button at 4 and the second press at 10, but not
    // the release at 13, so neither may have left the menu.
    for (int i = 0; i < 12; ++i) {
        game.step();
    }
    EXPECT_EQ(game.world().currentName(), "Menu");
    // The first step runs frame 13 with the release on the button; the second gives the scene
    // change a frame to take effect.
    game.step();
    game.step();
    EXPECT_EQ(game.world().currentName(), "Ape");
    fs::remove_all(options.dataDir);
}

TEST(TouchPlay, MalformedTouchesAreRefusedWithTheirEvent) {
    // Each message is only a fragment to be found in the error. A touch with no phase and one with
    // two break the same "exactly one of" rule.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {R"([{"frame": 1, "touch": {"down": [1, 2]}}])", "needs \"id\""},
        {R"([{"frame": 1, "touch": {"id": 1, "down": [1]}}])", "with [x, y]"},
        {R"([{"frame": 1, "touch": {"id": 1, "move": [1, 1e9]}}])", "within a million"},
        {R"([{"frame": 1, "touch": {"id": 1, "press": [1, 2]}}])", "not \"press\""},
        {R"([{"frame": 1, "touch": {"id": 1}}])", "exactly one of"},
        {R"([{"frame": 1, "touch": {"id": 1, "down": [1, 2], "up": [1, 2]}}])", "exactly one of"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.script, 1.0f / 60.0f, error)) << c.script;
        // Events are counted from 0, and each script holds a single one, so every error has to
        // name event 0.
        EXPECT_NE(error.find("event 0: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
} // namespace wb::test
