// The game in a window, run through SDL's offscreen video driver so no display is needed:
// events are pushed into SDL's own queue with SDL_PushEvent and arrive as a player's would.
#include "app/display/GameWindow.h"
#include "app/Game.h"
#include "engine/input/TouchControls.h"
#include "engine/resources/ImageFile.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTextField.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Last: Xlib's macros (None, Bool, ...) would clash with names above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace wb::test {
namespace {

namespace fs = std::filesystem;

struct Windowed : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("wildbeast-window-" + std::to_string(::getpid()));
    std::unique_ptr<Game> game;

    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }
    void open(const char* scene, std::vector<ScreenshotRequest> shots = {},
              std::string script = "[]") {
        GameOptions options;
        options.scene = scene;
        options.window = true;
        options.dataDir = (dir / "data").string();
        options.realtime = false;
        options.adsMode = "silent";
        options.screenshots = std::move(shots);
        game = std::make_unique<Game>(options, std::move(script));
        std::string error;
        ASSERT_TRUE(game->start(error)) << error;
        ASSERT_NE(game->window(), nullptr);
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void key(Uint32 type, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        push(e);
    }
    static void click(Uint32 type, Vector2 window) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(std::lround(window.x));
        e.button.y = static_cast<Sint32>(std::lround(window.y));
        push(e);
    }
    static void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    int anim(const char* name) {
        return game->world().findObject("Wolf")->getComponent<AnimationStateMachine>()->integer(
            name);
    }
};

TEST(GameWindowSize, TheScreensShapeFittingTheDesktop) {
    struct Case {
        int usableW, usableH, screenW, screenH, w, h;
    } cases[] = {
        {1920, 1050, 1080, 1920, 531, 945}, // the phone's 9:16 on a wide desktop
        {1024, 768, 1080, 1920, 388, 691},
        {800, 2000, 1080, 1920, 720, 1280},  // a tall, narrow one: the width decides
        {1920, 1050, 1920, 1080, 1680, 945}, // a landscape --screen
    };
    for (const Case& c : cases) {
        int w = 0;
        int h = 0;
        GameWindow::defaultSize(c.usableW, c.usableH, c.screenW, c.screenH, w, h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
        EXPECT_NEAR(static_cast<double>(w) / h, static_cast<double>(c.screenW) / c.screenH, 0.003);
    }
}

TEST_F(Windowed, AScriptPlaysWithTheDevicesOnTop) {
    open("Wolf", {}, R"([{"frame": 1, "hold": ["Digit2"]}])");
    game->step();
    key(SDL_KEYDOWN, SDL_SCANCODE_UP);
    game->step();
    EXPECT_EQ(anim("battle"), 1) << "from the script";
    EXPECT_EQ(anim("moving"), 2) << "the keyboard's walk, a run in the script's battle stance";
}

TEST_F(Windowed, KeysWalkTheWolfAndLosingTheFocusStopsAndPausesIt) {
    open("Wolf");
    key(SDL_KEYDOWN, SDL_SCANCODE_UP);
    game->step();
    EXPECT_EQ(anim("moving"), 1);
    EXPECT_EQ(game->world().services().input().axis("Vertical"), 1.0f);
    key(SDL_KEYDOWN, SDL_SCANCODE_2);
    game->step();
    EXPECT_EQ(anim("moving"), 2);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    game->step();
    EXPECT_EQ(anim("moving"), 0);
    EXPECT_FALSE(game->world().services().input().keyHeld(Key::Digit2));
    // The level pauses itself and stays paused until the player comes back to resume.
    const Vector3 at = game->world().findObject("Wolf")->transform().position();
    for (int i = 0; i < 30; ++i) {
        game->step();
    }
    EXPECT_TRUE(game->world().services().play().paused());
    EXPECT_EQ(game->world().findObject("Wolf")->transform().position(), at);
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    game->step();
    game->step();
    EXPECT_FALSE(game->world().services().play().paused());
}

// A window of 800x600 shows the 9:16 picture between bars; a click at the window point where
// the stance button is drawn holds that button's key (battle, then calm: it toggles).
TEST_F(Windowed, ClicksAtAnyWindowSizeLandOnTheControlsTheyHit) {
    open("Wolf");
    TouchControls* controls =
        game->world().findObject("TouchControls")->getComponent<TouchControls>();
    Vector2 battle;
    for (std::size_t i = 0; i < controls->buttons.size(); ++i) {
        if (controls->buttons[i].label == "⚡") {
            battle = controls->buttonArea(i).centre;
        }
    }
    struct Case {
        int w, h;
        Key gives;
        int battle;
    } cases[] = {{800, 600, Key::Digit2, 1}, {300, 900, Key::Digit1, 0}};
    for (const Case& c : cases) {
        SDL_SetWindowSize(game->window()->sdlWindow(), c.w, c.h);
        game->step();
        const Letterbox& box = game->window()->letterbox();
        EXPECT_NEAR(box.width / box.height, 9.0f / 16.0f, 1e-3f);
        EXPECT_TRUE(box.x > 0 || box.y > 0) << "bars at " << c.w << "x" << c.h;
        click(SDL_MOUSEBUTTONDOWN, box.toWindow(battle));
        game->step();
        EXPECT_TRUE(game->world().services().input().keyHeld(c.gives)) << c.w << "x" << c.h;
        EXPECT_EQ(anim("battle"), c.battle);
        click(SDL_MOUSEBUTTONUP, box.toWindow(battle));
        game->step();
        EXPECT_FALSE(game->world().services().input().keyHeld(c.gives));
    }
}

TEST_F(Windowed, TypedTextGoesToTheOpenKeyboard) {
    open("Wolf");
    auto session = game->keyboard().open("", KeyboardLayout::Default, false, false);
    game->step(); // the window turns text input on for the open keyboard
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "dex");
    push(text);
    key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    game->step();
    EXPECT_EQ(session->text(), "de");
    EXPECT_FALSE(session->done());
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    game->step();
    EXPECT_TRUE(session->done());
    game->step();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(Windowed, TheMenusNameFieldTakesTypingOnceClicked) {
    open("Menu");
    game->step();
    SceneObject* name = game->world().findObject("Menu/Name");
    ASSERT_NE(name, nullptr);
    const Rect r = name->getComponent<UiRect>()->screenRect({1080.0f, 1920.0f});
    const Vector2 at =
        game->window()->letterbox().toWindow({r.x + r.width / 2, r.y + r.height / 2});
    click(SDL_MOUSEBUTTONDOWN, at);
    game->step();
    click(SDL_MOUSEBUTTONUP, at);
    game->step();
    auto* field = name->getComponent<UiTextField>();
    ASSERT_TRUE(field->isEditing());
    game->step();
    EXPECT_TRUE(SDL_IsTextInputActive());
    field->text.clear();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Wolfy");
    push(text);
    key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    game->step();
    EXPECT_EQ(field->text, "Wolf");
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    game->step();
    EXPECT_FALSE(field->isEditing());
}

TEST_F(Windowed, ClosingTheWindowQuitsAndScreenshotsStillWork) {
    const fs::path shot = dir / "shot.png";
    fs::create_directories(dir);
    open("Wolf", {{2, shot.string()}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(game->step());
    }
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(game->step());
    EXPECT_TRUE(game->world().services().quitRequested());
    // Pictures are encoded off the game thread; the end of the game waits for them.
    game->finish();
    EXPECT_TRUE(fs::exists(shot));
}

// At a render scale below 1 a window of the screen's size gets the scaled scene stretched
// straight into it, with the UI and GUI drawn there on top (no full-size picture copied into
// the window): what it shows, read back for a screenshot, is the picture a headless run draws.
TEST_F(Windowed, AScaledSceneDrawnStraightIntoTheWindowIsTheHeadlessPicture) {
    fs::create_directories(dir);
    auto picture = [&](bool window, int& w, int& h) {
        const fs::path shot = dir / (window ? "window.png" : "headless.png");
        GameOptions options;
        options.scene = "Wolf";
        options.window = window;
        options.screenWidth = w;
        options.screenHeight = h;
        options.renderScale = 0.5f;
        options.dataDir = (dir / (window ? "window" : "headless")).string();
        options.realtime = false;
        options.adsMode = "silent";
        options.screenshots = {{3, shot.string()}};
        Game g(options, "[]");
        std::string error;
        EXPECT_TRUE(g.start(error)) << error;
        if (window) {
            // The screen follows the window's drawable, as the browser's page has it.
            SDL_GL_GetDrawableSize(g.window()->sdlWindow(), &w, &h);
            g.world().services().screenState().set(w, h, options.dpi);
        }
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(g.step());
        }
        g.finish();
        std::ifstream in(shot, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::uint8_t> rgba;
        int pw = 0;
        int ph = 0;
        EXPECT_TRUE(decodeImage(bytes, rgba, pw, ph, error)) << error;
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        return rgba;
    };
    int w = 1080;
    int h = 1920;
    const std::vector<std::uint8_t> shown = picture(true, w, h);
    const std::vector<std::uint8_t> drawn = picture(false, w, h);
    ASSERT_EQ(shown.size(), drawn.size());
    ASSERT_FALSE(shown.empty());
    // The window's stretch samples the scene as the headless blit filters it: the same bilinear
    // weights, rounded maybe a step apart.
    int worst = 0;
    double sum = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int d = std::abs(static_cast<int>(shown[i]) - static_cast<int>(drawn[i]));
        worst = std::max(worst, d);
        sum += d;
    }
    EXPECT_LE(worst, 2) << w << "x" << h;
    EXPECT_LT(sum / static_cast<double>(shown.size()), 0.1);
}

// A real X server without a screen, for what only a real window system does. Stopped (by the
// process id it was started with) when the test ends.
class VirtualXServer {
public:
    VirtualXServer() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // A test that dies (an X error used to end it) takes its server along.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            // Its talk stays out of the test's output, and it holds no pipe of ours open.
            const int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, 0);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: an X server starts over when its last client leaves, and turns away
            // whoever connects meanwhile; SDL opens and closes a connection of its own before
            // the one it keeps, which under load met that moment now and then.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients, then a newline in a write of
        // its own: the pipe stays open until that has come too, since a server whose newline
        // finds the pipe closed gives up and exits (the number read alone, under load, left the
        // test a server that was gone by the time SDL connected).
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && number.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{fds[0], POLLIN, 0};
            char buf[16];
            const ssize_t n =
                left.count() > 0 && poll(&ready, 1, static_cast<int>(left.count())) == 1
                    ? read(fds[0], buf, sizeof buf)
                    : 0;
            if (n <= 0) {
                break;
            }
            number.append(buf, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        if (const auto end = number.find('\n'); end != std::string::npos && end > 0) {
            display_ = ":" + number.substr(0, end);
        }
    }
    ~VirtualXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// `xdotool windowclose` destroys the window without asking it to close; drawing on it then is
// an X error, which used to end the process with exit status 1.
TEST(GameWindowX11, AWindowDestroyedFromOutsideQuitsAsAClosedOneDoes) {
    VirtualXServer x;
    if (x.display().empty()) {
        GTEST_SKIP() << "no Xvfb to run a real X server (scripts/setup.sh installs it)";
    }
    setenv("DISPLAY", x.display().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    const fs::path dir =
        fs::temp_directory_path() / ("wildbeast-x11-" + std::to_string(::getpid()));
    GameOptions options;
    options.scene = "Wolf";
    options.window = true;
    options.dataDir = dir.string();
    options.adsMode = "silent";
    auto game = std::make_unique<Game>(options, "[]");
    std::string error;
    ASSERT_TRUE(game->start(error)) << error;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(game->step());
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(game->window()->sdlWindow(), &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* other = XOpenDisplay(x.display().c_str());
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, info.info.x11.window);
    XSync(other, False);
    XCloseDisplay(other);
    // The server's word that the window is gone arrives in its own time: on a loaded machine
    // that can take more than a second of frames, so the game gets ten seconds to notice.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool running = true;
    while (running && std::chrono::steady_clock::now() < deadline) {
        running = game->step();
    }
    EXPECT_FALSE(running) << "the game quits";
    EXPECT_TRUE(game->world().services().quitRequested());
    EXPECT_TRUE(game->window()->gone());
    game.reset();
    fs::remove_all(dir);
}

} // namespace
} // namespace wb::test
