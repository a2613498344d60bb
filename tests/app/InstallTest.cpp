// `cmake --install` gives a game that carries its assets and finds them beside itself: moved
// elsewhere it still plays, and without its assets it says where it looked.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Each test installs the build into its own temporary directory, runs the installed program
// through a shell and judges it by exit code and printed text. The fixture makes a new
// installation under "first" for every test, so a test may move or copy from it freely.
struct Result {
    int exitCode = -1;
    std::string out;
};

Result shell(const std::string& cmd) {
    Result r;
    // The redirection binds to the last command of the line, so the program's stderr lands in the
    // same text as its stdout.
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    std::array<char, 4096> buf{};
    std::size_t n;
    // Reading to the end before pclose keeps the command from blocking on a full pipe.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) {
        r.out.append(buf.data(), n);
    }
    int status = pclose(p);
    // pclose gives a wait status, not the exit code; -1 stands for a shell that did not exit
    // normally.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Installed : ::testing::Test {
    // The process id keeps test processes running at the same time apart.
    fs::path dir = fs::temp_directory_path() / ("wildbeast-install-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Result r = shell(std::string(WB_CMAKE) + " --install " + WB_BUILD_DIR + " --prefix " +
                         (dir / "first").string());
        // A failure here skips the test body, but TearDown still removes the directory.
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Installed, AMovedCopyPlaysWithItsOwnAssets) {
    // Moving the whole installation proves nothing leads back to the build or the source.
    fs::rename(dir / "first", dir / "moved");
    const fs::path exe = dir / "moved" / "bin" / "wildbeast";
    ASSERT_TRUE(fs::exists(exe));
    ASSERT_TRUE(fs::exists(dir / "moved/share/wildbeast/assets/scenes/Wolf.json"));
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the game starts.
    std::ofstream(dir / "walk.json") << R"([{"frame": 1, "hold": ["ArrowUp"]}])";
    Result r =
        shell("cd / && " + exe.string() + " --scene Wolf --frames 61 --pace fast --data-dir " +
              (dir / "data").string() + " --input " + (dir / "walk.json").string() + " --trace " +
              (dir / "trace.jsonl").string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string assets = (dir / "moved/share/wildbeast/assets").string();
    // The newline pins the end of the path, so a longer one cannot match.
    EXPECT_NE(r.out.find("Assets from " + assets + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Loading scene \"Wolf\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

TEST_F(Installed, WithoutAssetsItSaysWhereItLookedAndTakesADirectory) {
    fs::create_directories(dir / "alone");
    fs::copy_file(dir / "first/bin/wildbeast", dir / "alone/wildbeast");
    const std::string exe = (dir / "alone/wildbeast").string();
    Result r = shell(exe + " --scene Wolf --frames 1 --pace fast");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("cannot find the game's assets (looked in "), std::string::npos) << r.out;
    // The program looks in ../share from its own directory, here dir/share, while the installed
    // assets lie under dir/first.
    EXPECT_NE(r.out.find((dir / "share/wildbeast/assets").string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--assets DIR"), std::string::npos) << r.out;

    r = shell(exe + " --scene Wolf --frames 1 --pace fast --data-dir " + (dir / "data").string() +
              " --assets " + (dir / "first/share/wildbeast/assets").string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Loading scene \"Wolf\""), std::string::npos) << r.out;
}

} // namespace
