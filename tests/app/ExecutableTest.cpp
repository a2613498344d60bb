// The `wildbeast` executable: its exit codes and messages, --print-prefs, the trace of a level
// run, and the display module it loads only for pictures and windows.
#include "app/Game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the executable with `args` (already shell-quoted where needed), capturing both streams.
// `env` (for example "env -u DISPLAY") goes in front of the executable; `exe` is the build's
// unless given.
Result run(const std::string& args, const fs::path& dir, const std::string& env = "",
           const std::string& exe = WB_EXECUTABLE) {
    fs::path errFile = dir / "stderr.txt";
    std::string cmd = env + " " + exe + " " + args + " 2>" + errFile.string();
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) {
        r.out.append(buf.data(), n);
    }
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

struct Executable : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("wildbeast-exe-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    std::string dataDir() const { return "--data-dir " + (dir / "data").string(); }
};

TEST_F(Executable, BadInputExitsWithTwoAndOneMessage) {
    fs::path badConfig = write("bad.json", R"({"ipLookupUrl": "http://x", "colour": "red"})");
    fs::path badScript = write("bad-script.json", R"([{"frame": 1, "hold": ["Hyper"]}])");
    fs::path typedScript =
        write("typed-script.json", R"([{"frame": 1, "keyboard": {"text": true}}])");
    fs::path farScript = write("far-script.json", R"([{"time": 1e30, "tap": ["KeyU"]}])");
    fs::path deepConfig = write("deep.json", std::string(100000, '[') + std::string(100000, ']'));
    fs::path badWait = write("bad-wait.json", R"([{"frame": 1, "wait": {"colour": "red"}}])");
    fs::path badGeography = write("bad-geo.json", R"({"debugGeography": "de"})");
    // Keys from files holding a newline: the message stays one line.
    fs::path newlineScript = write("newline-script.json", R"([{"frame": 1, "U\nick": 1}])");
    fs::path newlineConfig = write("newline-config.json", R"({"col\nour": "red"})");
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"--pace slow", "--pace"},
        {"--frames -1", "--frames"},
        {"--screen 1080", "--screen: expected WxH"},
        {"--ads weird", "--ads: expected"},
        {"--ads fill:99999999999999999999", "--ads: the fill latency is at most 3600 seconds"},
        {"--dt nan", "--dt: expected a finite number, not nan"},
        {"--dpi nan", "--dpi: expected a finite number, not nan"},
        {"--scene Nowhere", "Nowhere.json: no such scene file"},
        {"--scene ../etc", "is not a scene name"},
        {"--config " + badConfig.string(), "unknown setting \"colour\""},
        {"--input " + badScript.string(), "unknown key \"Hyper\""},
        {"--input " + badWait.string(), "unknown wait condition \"colour\""},
        {"--debug-geography de", "--debug-geography: expected a country code"},
        {"--debug-geography DEU", "--debug-geography: expected a country code"},
        {"--debug-geography ''", "--debug-geography: expected a country code"},
        {"--trace-gui", "--trace-gui: needs --trace FILE"},
        {"--config " + badGeography.string(), "\"debugGeography\" must be two upper-case"},
        {"--screenshot first:x.png", "--screenshot: expected FRAME:PATH"},
        {"--screenshot 0:" + (dir / "no-such-dir" / "x.png").string(),
         "cannot write the screenshot"},
        {"--audio-out " + (dir / "no-such-dir" / "x.wav").string(), "cannot write the audio file"},
        {"--input " + typedScript.string(),
         typedScript.string() + ": event 0: \"keyboard\".\"text\": expected a text"},
        {"--input " + farScript.string(),
         farScript.string() + ": event 0: \"time\" is out of range"},
        {"--input /dev/zero", "/dev/zero: larger than 16 MiB"},
        {"--config " + deepConfig.string(), deepConfig.string() + ": nested too deep at line 1"},
        {"--input " + newlineScript.string(), "unknown or malformed \"U\\nick\""},
        {"--config " + newlineConfig.string(), "unknown setting \"col\\nour\""},
    };
    for (const Case& c : cases) {
        Result r = run(c.args + " --pace fast --frames 1 " + dataDir(), dir);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
}

// A copy of the shipped assets in `root` that differs only in `damaged` (a file under fonts/ or
// models/), which `make` writes: every other entry is a link to the shipped one.
void damagedAssets(const fs::path& root, const fs::path& damaged,
                   const std::function<void(const fs::path&)>& make) {
    const fs::path shipped = WB_ASSET_DIR;
    const fs::path folder = *damaged.begin();
    fs::create_directories(root / folder);
    for (const auto& e : fs::directory_iterator(shipped)) {
        if (e.path().filename() != folder) {
            fs::create_symlink(e.path(), root / e.path().filename());
        }
    }
    for (const auto& e : fs::directory_iterator(shipped / folder)) {
        if (e.path().filename() != damaged.filename()) {
            fs::create_symlink(e.path(), root / folder / e.path().filename());
        }
    }
    make(root / damaged);
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The shipped font with the offset of its table `tag` pointing far past the end of the file.
std::string fontWithTableAt(std::string font, std::string_view tag, std::uint32_t offset) {
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(font[at]) << 8 |
                                     static_cast<unsigned char>(font[at + 1]));
    };
    for (unsigned i = 0; i < u16(4); ++i) {
        const std::size_t record = 12 + 16 * i;
        if (font.compare(record, 4, tag) == 0) {
            for (int b = 0; b < 4; ++b) {
                font[record + 8 + b] = static_cast<char>(offset >> (24 - 8 * b));
            }
        }
    }
    return font;
}

// A binary glTF file of the JSON `text` and, when not empty, `bin` as its buffer chunk.
std::string glb(std::string text, const std::string& bin) {
    auto u32 = [](std::uint32_t v) {
        std::string out(4, '\0');
        for (int b = 0; b < 4; ++b) {
            out[b] = static_cast<char>(v >> (8 * b));
        }
        return out;
    };
    text.append((4 - text.size() % 4) % 4, ' ');
    std::string body = u32(static_cast<std::uint32_t>(text.size())) + "JSON" + text;
    if (!bin.empty()) {
        std::string padded = bin + std::string((4 - bin.size() % 4) % 4, '\0');
        body += u32(static_cast<std::uint32_t>(padded.size())) + std::string("BIN\0", 4) + padded;
    }
    return "glTF" + u32(2) + u32(static_cast<std::uint32_t>(12 + body.size())) + body;
}

// The JSON and the buffer chunk of a binary glTF file.
std::pair<nlohmann::json, std::string> glbParts(const std::string& file) {
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int b = 0; b < 4; ++b) {
            v |= std::uint32_t{static_cast<unsigned char>(file[at + b])} << (8 * b);
        }
        return v;
    };
    const std::uint32_t jsonLength = u32(12);
    const std::size_t binAt = 20 + jsonLength;
    return {nlohmann::json::parse(file.substr(20, jsonLength)),
            file.size() > binAt ? file.substr(binAt + 8, u32(binAt)) : std::string()};
}

// Whatever a damaged font or model holds, the run ends before it starts: exit 2 and one message
// (the model's reason is the warning on standard output); nothing hangs, nothing is read from
// outside the asset folder.
TEST_F(Executable, DamagedFontsAndModelsExitWithTwo) {
    const std::string font = readBytes(fs::path(WB_ASSET_DIR) / "fonts/DejaVuSans.ttf");
    const auto parts = glbParts(readBytes(fs::path(WB_ASSET_DIR) / "models/Box.glb"));
    const nlohmann::json& box = parts.first;
    const std::string& boxBin = parts.second;
    // A buffer that is a good one, but outside the asset folder.
    const fs::path outside = dir / "outside.bin";
    writeBytes(outside, boxBin);
    auto boxWithUri = [&](const std::string& uri) {
        nlohmann::json j = box;
        j["buffers"][0]["uri"] = uri;
        return glb(j.dump(), "");
    };
    // "extras" 20,000 lists deep, in a file that is otherwise the shipped one.
    std::string deep = box.dump();
    deep.insert(deep.size() - 1,
                ",\"extras\":" + std::string(20000, '[') + std::string(20000, ']'));
    struct Case {
        const char* name;
        fs::path file;
        std::function<void(const fs::path&)> make;
        std::string message;     // on standard error
        std::string reason = ""; // on standard output, when the message is the scene's
    } cases[] = {
        {"empty font", "fonts/DejaVuSans.ttf", [](const fs::path& f) { writeBytes(f, ""); },
         "DejaVuSans.ttf is not a TrueType or OpenType font"},
        {"12-byte font", "fonts/DejaVuSans.ttf",
         [&](const fs::path& f) { writeBytes(f, font.substr(0, 12)); },
         "DejaVuSans.ttf is not a TrueType or OpenType font"},
        {"font cut at 1000 bytes", "fonts/DejaVuSans.ttf",
         [&](const fs::path& f) { writeBytes(f, font.substr(0, 1000)); },
         "DejaVuSans.ttf is not a TrueType or OpenType font"},
        {"font cut at 20000 bytes", "fonts/DejaVuSans.ttf",
         [&](const fs::path& f) { writeBytes(f, font.substr(0, 20000)); },
         "DejaVuSans.ttf is not a TrueType or OpenType font"},
        {"glyph table far away", "fonts/DejaVuSans.ttf",
         [&](const fs::path& f) { writeBytes(f, fontWithTableAt(font, "glyf", 0x7ffffff0)); },
         "DejaVuSans.ttf is a font whose glyphs cannot be read"},
        {"header table far away", "fonts/DejaVuSans.ttf",
         [&](const fs::path& f) { writeBytes(f, fontWithTableAt(font, "head", 0x7ffffff0)); },
         "DejaVuSans.ttf is not a TrueType or OpenType font"},
        {"font is a directory", "fonts/DejaVuSans.ttf",
         [](const fs::path& f) { fs::create_directory(f); },
         "DejaVuSans.ttf is a directory, not a file"},
        {"deep extras", "models/Box.glb",
         [&](const fs::path& f) { writeBytes(f, glb(deep, boxBin)); }, "no model \"models/Box\"",
         "its JSON is nested too deep"},
        {"scene key with a newline", "scenes/Wolf.json",
         [](const fs::path& f) {
             writeBytes(
                 f, R"({"objects": [{"name": "Ground", "components": [{"type": "No\nSuch"}]}]})");
         },
         "unknown class \"No\\nSuch\""},
        {"absolute buffer path", "models/Box.glb",
         [&](const fs::path& f) { writeBytes(f, boxWithUri(outside.string())); },
         "no model \"models/Box\"", "is not a file inside the model's folder"},
        {"buffer path out of the folder", "models/Box.glb",
         [&](const fs::path& f) { writeBytes(f, boxWithUri("../../outside.bin")); },
         "no model \"models/Box\"", "is not a file inside the model's folder"},
        {"buffer is a FIFO", "models/Box.glb",
         [&](const fs::path& f) {
             ASSERT_EQ(::mkfifo((f.parent_path() / "pipe.bin").c_str(), 0600), 0);
             writeBytes(f, boxWithUri("pipe.bin"));
         },
         "no model \"models/Box\"", "\"pipe.bin\" is not a regular file"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path assets = dir / ("assets-" + std::to_string(n++));
        damagedAssets(assets, c.file, c.make);
        // A hang is a failure too, not a stuck test.
        Result r = run("--assets " + assets.string() + " --scene Wolf --pace fast --frames 3 " +
                           "--screenshot 2:" + (dir / "shot.png").string() + " " + dataDir(),
                       dir, "timeout 60");
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        if (!c.reason.empty()) {
            EXPECT_NE(r.out.find(c.reason), std::string::npos) << r.out;
        }
    }
}

TEST_F(Executable, AWindowWithoutADisplaySaysHowToPlayWithoutOne) {
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                            "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:999"}) {
        Result r = run("--window --frames 1 " + dataDir(), dir, env);
        EXPECT_EQ(r.exitCode, 2) << env;
        EXPECT_NE(r.err.find("wildbeast: no display to open a window on ("), std::string::npos)
            << env << ": " << r.err;
        EXPECT_NE(r.err.find("leave out --window to play headless, or add --screenshot"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out.find("Assets from"), std::string::npos) << "nothing played: " << r.out;
    }
}

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size()) || h[1] != 'P' || h[2] != 'N' ||
        h[3] != 'G') {
        return {0, 0};
    }
    auto be = [&](int at) {
        return std::uint32_t{h[at]} << 24 | std::uint32_t{h[at + 1]} << 16 |
               std::uint32_t{h[at + 2]} << 8 | h[at + 3];
    };
    return {be(16), be(20)};
}

TEST_F(Executable, ScreenshotsAreScreenSizedAndMissedFramesWarn) {
    fs::path first = dir / "first.png";
    fs::path third = dir / "third.png";
    fs::path never = dir / "never.png";
    Result r = run("--pace fast --frames 3 --screen 270x480 " + dataDir() +
                       " --screenshot 0:" + first.string() + " --screenshot 2:" + third.string() +
                       " --screenshot 50:" + never.string(),
                   dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pngSize(first), std::make_pair(270u, 480u));
    EXPECT_EQ(pngSize(third), std::make_pair(270u, 480u));
    EXPECT_FALSE(fs::exists(never)) << "the writability check must not leave a file behind";
    EXPECT_NE(r.out.find("no screenshot " + never.string() + ": frame 50 was never reached"),
              std::string::npos)
        << r.out;
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The libraries a run mapped, as the dynamic loader tells them (LD_DEBUG=files), dlopen included.
std::string loadedLibraries(const std::string& loaderLog) {
    std::string files;
    std::size_t at = 0;
    while ((at = loaderLog.find("file=", at)) != std::string::npos) {
        const std::size_t end = loaderLog.find_first_of(" \t\n", at);
        files += loaderLog.substr(at + 5, end - at - 5) + "\n";
        at = end;
    }
    return files;
}

// A headless run maps none of SDL, OpenGL, FreeType or the window system, nor libcurl or a TLS
// library (the country lookup is plain http, which needs neither; libcurl comes only for the
// rest), nor cpp-httplib without a debug geography; a picture loads them with the display
// module beside the executable, and draws the very file a game with the display linked in draws.
TEST_F(Executable, OnlyAPictureLoadsTheDisplayModule) {
    const std::string common = "--pace fast --frames 2 --screen 90x160 --scene Wolf " + dataDir();
    // A level, and a fresh start's first frames with the lookup on its way.
    for (const std::string& options :
         {common, "--pace fast --frames 2 --ip-lookup-url http://127.0.0.1:9/ --data-dir " +
                      (dir / "fresh-data").string()}) {
        SCOPED_TRACE(options);
        Result headless = run(options, dir, "env LD_DEBUG=files");
        ASSERT_EQ(headless.exitCode, 0) << headless.err;
        const std::string headlessFiles = loadedLibraries(headless.err);
        ASSERT_NE(headlessFiles.find("libc.so"), std::string::npos) << "no loader log";
        for (const char* library :
             {"wildbeast-display", "libSDL2", "libGL", "libEGL", "libepoxy", "libX11", "libxcb",
              "libwayland", "libasound", "libpulse", "libfreetype", "libcurl", "wildbeast-loopback",
              "libcpp-httplib", "libssl", "libgnutls", "libcrypto"}) {
            EXPECT_EQ(headlessFiles.find(library), std::string::npos) << library;
        }
    }

    const fs::path shot = dir / "module.png";
    Result drawn = run(common + " --screenshot 1:" + shot.string(), dir, "env LD_DEBUG=files");
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const std::string drawnFiles = loadedLibraries(drawn.err);
    EXPECT_NE(drawnFiles.find("wildbeast-display.so"), std::string::npos) << drawnFiles;
    EXPECT_NE(drawnFiles.find("libSDL2"), std::string::npos) << drawnFiles;

    wb::GameOptions o;
    o.scene = "Wolf";
    o.realtime = false;
    o.frames = 2;
    o.screenWidth = 90;
    o.screenHeight = 160;
    o.dataDir = (dir / "linked-data").string();
    o.screenshots = {{1, (dir / "linked.png").string()}};
    {
        wb::Game game(o, "");
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        game.run();
    }
    const std::string linked = fileBytes(dir / "linked.png");
    ASSERT_FALSE(linked.empty());
    EXPECT_TRUE(fileBytes(shot) == linked) << "the module's picture differs from the linked one";
}

// A copy of the executable without its display module (or with a damaged one) still plays
// headless; a picture or a window then ends the run with 2 and says what is missing.
TEST_F(Executable, WithoutItsDisplayModuleOnlyPicturesFail) {
    const fs::path exeDir = dir / "bin";
    fs::create_directories(exeDir);
    fs::copy_file(WB_EXECUTABLE, exeDir / "wildbeast");
    fs::create_directory_symlink(WB_ASSET_DIR, exeDir / "assets");
    const std::string exe = (exeDir / "wildbeast").string();
    struct Case {
        const char* module; // what lies beside the executable as its module, or null
        const char* message;
    } cases[] = {
        {nullptr, "is missing (looked for "},
        {"not a shared object", "cannot be loaded: "},
    };
    for (const Case& c : cases) {
        if (c.module != nullptr) {
            std::ofstream(exeDir / "wildbeast-display.so") << c.module;
        }
        Result headless = run("--pace fast --frames 1 " + dataDir(), dir, "", exe);
        EXPECT_EQ(headless.exitCode, 0) << headless.err;
        for (const std::string& ask :
             {"--screenshot 0:" + (dir / "shot.png").string(), std::string("--window")}) {
            Result r = run("--pace fast --frames 1 " + ask + " " + dataDir(), dir, "", exe);
            EXPECT_EQ(r.exitCode, 2) << ask;
            EXPECT_NE(r.err.find("wildbeast: the display module, needed for --window and "
                                 "--screenshot, " +
                                 std::string(c.message)),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
    }
    // The debug geography's responder is a module of its own, missing here too.
    Result r = run("--pace fast --frames 1 --debug-geography DE " + dataDir(), dir, "", exe);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("wildbeast: --debug-geography: the loopback module, which serves the "
                         "answer, is missing (looked for "),
              std::string::npos)
        << r.err;
}

// libcurl is loaded at the first request it carries (an https lookup here): one that cannot be
// loaded fails that request as an unreachable service would, and the start goes on to the menu
// as "XX".
TEST_F(Executable, AnUnloadableLibcurlFailsTheLookupNotTheRun) {
    fs::create_directories(dir / "lib");
    std::ofstream(dir / "lib" / "libcurl.so.4") << "not a shared object";
    Result r = run("--pace fast --frames 30 --ip-lookup-url https://127.0.0.1:9/ " + dataDir(), dir,
                   "env LD_LIBRARY_PATH=" + (dir / "lib").string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Cannot start a web request (cannot load libcurl: "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Could not locate. - XX"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Loading scene \"Menu\""), std::string::npos) << r.out;
}

TEST_F(Executable, PrintPrefsShowsWhatAStartStored) {
    Result empty = run("--print-prefs " + dataDir(), dir);
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "{}\n");
    // Nothing listens on the lookup address: the lookup fails at once and the gate writes 0.
    Result start =
        run("--pace fast --frames 30 --ip-lookup-url http://127.0.0.1:9 " + dataDir(), dir);
    ASSERT_EQ(start.exitCode, 0) << start.err;
    std::size_t located = start.out.find(
        "[info] CountryDetection.Locate: Could not locate. - XX, Unknown, Unknown\n");
    std::size_t request = start.out.find("[info] NPA 0\n");
    ASSERT_NE(located, std::string::npos) << start.out;
    EXPECT_GT(request, located) << "the menu's ad request follows: " << start.out;
    Result after = run("--print-prefs " + dataDir(), dir);
    EXPECT_EQ(nlohmann::json::parse(after.out), nlohmann::json::parse(R"({"NPA": 0})"));
}

// Trouble with the store reaches the player: the game's warning is on its standard output, and
// --print-prefs tells it on standard error while changing nothing.
TEST_F(Executable, PreferenceTroubleIsToldAndPrintPrefsOnlyReads) {
    fs::create_directories(dir / "data");
    write("data/prefs.db", "not a database, not at all");
    Result look = run("--print-prefs " + dataDir(), dir);
    EXPECT_EQ(look.exitCode, 0);
    EXPECT_EQ(look.out, "{}\n");
    EXPECT_NE(look.err.find("prefs.db cannot be read (file is not a database); left as it is"),
              std::string::npos)
        << look.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), fs::directory_iterator()), 1);
    Result missing = run("--print-prefs --data-dir " + (dir / "none" / "deeper").string(), dir);
    EXPECT_EQ(missing.out, "{}\n");
    EXPECT_FALSE(fs::exists(dir / "none")) << "a read creates no directory";

    Result game = run("--scene Wolf --pace fast --frames 2 " + dataDir(), dir);
    EXPECT_EQ(game.exitCode, 0);
    EXPECT_NE(game.out.find("[warning] Preferences: "), std::string::npos) << game.out;
    EXPECT_NE(game.out.find("moved it to"), std::string::npos) << game.out;
}

// Another process holds the preference file exclusively as the game starts and lets it go a
// second later: the game does not wait for it, asks as on a first start, and the answer given
// meanwhile is saved once the file is free, over what the file held.
TEST_F(Executable, AnswersGivenWhileThePreferenceFileIsHeldAreSavedOnceItIsFree) {
    Result first = run("--pace fast --frames 30 --debug-geography CH " + dataDir(), dir);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    Result saved = run("--print-prefs " + dataDir(), dir);
    ASSERT_EQ(nlohmann::json::parse(saved.out),
              nlohmann::json::parse(R"({"CountryCode": "CH", "NPA": 0})"));

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "SELECT count(*) FROM prefs; COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        sqlite3_close(holder);
    });
    fs::path script = write("no.json", R"([
        {"frame": 0, "wait": {"active": "GDPRPanel"}, "within": 5},
        {"frame": 30, "click": "GDPRPanel/No"}
    ])");
    Result held = run("--pace realtime --frames 240 --debug-geography DE --input " +
                          script.string() + " " + dataDir(),
                      dir);
    release.join();
    ASSERT_EQ(held.exitCode, 0) << held.err;
    EXPECT_NE(held.out.find("[info] CountryDetection.Locate: Located! - DE, Germany, Europe\n"),
              std::string::npos)
        << "the saved code could not be read, so the game looked up: " << held.out;
    EXPECT_EQ(held.out.find("[warning]"), std::string::npos) << held.out;
    Result after = run("--print-prefs " + dataDir(), dir);
    EXPECT_EQ(nlohmann::json::parse(after.out),
              nlohmann::json::parse(R"({"CountryCode": "DE", "NPA": 1})"));
}

// The default run (scripts/run.sh): the demo answers its own lookup as Germany over real HTTP
// and waits for each thing it goes on from; at the fast pace every wait is met, none gives up.
// Its answer goes to the demo's own data folder, never to the player's.
TEST_F(Executable, DemoWithDebugGeographyWalksTheWholeConsentRoad) {
    const std::string xdg = "env XDG_DATA_HOME=" + (dir / "xdg").string();
    Result r = run("--demo --pace fast --debug-geography DE", dir, xdg);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const char* inOrder[] = {
        "[info] Locate: Current Location, allowed to load saved location\n",
        "[info] CountryCode from IP: DE\n",
        "[info] CountryDetection.Locate: Located! - DE, Germany, Europe\n",
        "[info] input script: waited ",
        "for active \"GDPRPanel\" or scene \"Menu\"\n",
        "for drawnTexture \"flags/DE\"\n",
        "for drawnText \"Germany, Europe\"\n",
        "for pref NPA = 1\n",
        "[info] Loading scene \"Menu\"\n",
        "[info] NPA 1\n",
        "for an ad request with npa = \"1\"\n",
        "for ad Loaded\n",
        "[info] Loading scene \"Wolf\"\n",
        "for ad show\n",
        "for ad player closes\n",
        "moving 2\n",
        "[info] Loading scene \"Menu\"\n",
    };
    std::size_t at = 0;
    for (const char* line : inOrder) {
        std::size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n"
                                            << r.out;
        at = found;
    }
    // The ad network tells of the show from its own thread, some time after the show.
    EXPECT_GT(r.out.find("[info] HandleInterstitialOpened event received\n"),
              r.out.find("[info] Loading scene \"Wolf\"\n"))
        << r.out;
    EXPECT_NE(r.out.find("[info] HandleInterstitialOpened event received\n"), std::string::npos);
    EXPECT_EQ(r.out.find("gave up"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[warning]"), std::string::npos) << r.out;
    Result prefs =
        run("--print-prefs --data-dir " + (dir / "xdg" / "wildbeast-demo").string(), dir);
    EXPECT_EQ(nlohmann::json::parse(prefs.out),
              nlohmann::json::parse(R"({"CountryCode": "DE", "NPA": 1})"));
    EXPECT_FALSE(fs::exists(dir / "xdg" / "wildbeast")) << "the player's folder stays untouched";
}

// A window without a script waits for the player: the consent panel stays up, unanswered.
TEST_F(Executable, AWindowWithoutAScriptDecidesNothingForThePlayer) {
    Result r = run("--window --frames 150 --debug-geography DE " + dataDir(), dir,
                   "env SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("[info] CountryDetection.Locate: Located! - DE, Germany, Europe\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("input script"), std::string::npos) << r.out;
    Result prefs = run("--print-prefs " + dataDir(), dir);
    EXPECT_EQ(nlohmann::json::parse(prefs.out), nlohmann::json::parse(R"({"CountryCode": "DE"})"));
}

// SIGINT and SIGTERM end any run as a quit does, also one that draws pictures; `timeout` sends
// the signal and reports the game's own exit status.
TEST_F(Executable, StopSignalsEndARunCleanly) {
    for (const char* signal : {"INT", "TERM"}) {
        for (const char* args : {"", " --screenshot 999999:never.png"}) {
            Result r = run(std::string("--pace realtime --frames 999999 --scene Wolf") + args +
                               " " + dataDir(),
                           dir, std::string("timeout --preserve-status -k 20 -s ") + signal + " 2");
            EXPECT_EQ(r.exitCode, 0) << signal << args << ": " << r.err;
            EXPECT_NE(r.out.find("[info] Stopped by signal "), std::string::npos)
                << signal << args << ": " << r.out;
            if (*args != '\0') {
                EXPECT_NE(r.out.find("no screenshot never.png: frame 999999 was never reached"),
                          std::string::npos)
                    << "the end of the run reports as at any end: " << r.out;
            }
        }
    }
}

// A debug country outside the list goes straight on to the menu, as a real start there does.
// The script waits for the menu: the answer comes from the responder the run loads first, which
// a slow (sanitizer) build under load did not always manage within a fixed 30 frames; while the
// lookup is pending, frames keep to the wall clock, so 3600 of them are a minute at most.
TEST_F(Executable, DebugGeographyOutsideTheListGoesToTheMenu) {
    fs::path untilMenu =
        write("until-menu.json", R"([{"frame": 1, "wait": {"scene": "Menu"}, "within": 60}])");
    Result r = run("--pace fast --frames 3600 --debug-geography CH --input " + untilMenu.string() +
                       " " + dataDir(),
                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("[info] CountryCode from IP: CH\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[info] CountryDetection.Locate: Located! - CH, Switzerland, Europe\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("[info] NPA 0\n"), std::string::npos) << r.out;
}

// With --trace-gui the trace tells what the start-up screen draws: the flag and its label.
TEST_F(Executable, GuiTraceShowsTheFlagAndLabelOfTheDetectedCountry) {
    // The lookup's answer follows the wall clock, so a fixed number of frames may end before it
    // arrives on a loaded machine: the script waits for the panel's drawn flag and label instead.
    fs::path untilDrawn = write("until-drawn.json", R"([
        {"frame": 1, "wait": {"active": "GDPRPanel"}, "within": 60},
        {"frame": 1, "wait": {"drawnTexture": "flags/DE"}, "within": 5},
        {"frame": 1, "wait": {"drawnText": "Germany, Europe"}, "within": 5}
    ])");
    fs::path trace = dir / "trace.jsonl";
    Result r = run("--pace fast --frames 3600 --debug-geography DE --input " + untilDrawn.string() +
                       " --trace " + trace.string() + " --trace-gui " + dataDir(),
                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool flag = false, label = false, panel = false;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        for (const auto& d : j.value("gui", nlohmann::json::array())) {
            flag |= d[0] == "texture" && d[2].is_string() &&
                    d[2].get<std::string>().ends_with("flags/DE");
            label |= d[0] == "label" && d[3] == "Germany, Europe";
        }
        if (j.contains("objects") && j["objects"].contains("GDPRPanel")) {
            panel |= j["objects"]["GDPRPanel"]["active"] == true;
        }
    }
    EXPECT_TRUE(flag);
    EXPECT_TRUE(label);
    EXPECT_TRUE(panel);
}

TEST_F(Executable, WolfLevelTraceShowsWalkAndBattleRunSpeeds) {
    fs::path script = write("walk.json", R"([
        {"frame": 0, "hold": ["ArrowUp"], "axis": {"Vertical": 1}},
        {"frame": 120, "hold": ["Digit2"]},
        {"frame": 121, "release": ["Digit2"]}
    ])");
    fs::path trace = dir / "trace.jsonl";
    Result r = run("--scene Wolf --pace fast --frames 240 --input " + script.string() +
                       " --trace " + trace.string() + " " + dataDir(),
                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Lines carry only what changed: fold them into the full state of every frame.
    std::vector<nlohmann::json> frames;
    nlohmann::json state = {{"objects", nlohmann::json::object()}};
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        for (auto& [key, value] : j.items()) {
            if (key == "objects") {
                for (auto& [path, o] : value.items()) {
                    state["objects"][path] = o;
                }
            } else if (key == "gone") {
                for (auto& path : value) {
                    state["objects"].erase(path.get<std::string>());
                }
            } else {
                state[key] = value;
            }
        }
        frames.push_back(state);
    }
    ASSERT_EQ(frames.size(), 240u);
    auto wolf = [&](int f) { return frames[f]["objects"].value("Wolf", nlohmann::json()); };
    EXPECT_EQ(frames[10]["scene"], "Wolf");
    EXPECT_EQ(wolf(10)["params"]["moving"], 1);
    EXPECT_EQ(wolf(200)["params"]["moving"], 2);
    EXPECT_EQ(wolf(200)["params"]["battle"], 1);
    auto z = [&](int f) { return wolf(f)["p"][2].get<double>(); };
    EXPECT_NEAR(z(70) - z(10), 6.0, 1e-3) << "walk: 6 units per second";
    EXPECT_NEAR(z(190) - z(130), 21.0, 1e-3) << "battle run: 21 units per second";
    EXPECT_NEAR(wolf(200)["p"][1].get<double>(), 0.0, 1e-4) << "stays on the box";
    EXPECT_EQ(frames[200]["objects"]["Wolf/Flashlight"]["light"], false) << "off in daylight";
    EXPECT_EQ(frames[200]["objects"]["Wolf/NameTag"]["active"], true);
}

} // namespace
