// The command browser: the address reaches the command as one untouched argument, failures are
// warnings, and launched commands are collected without waiting.
#include "engine/EngineLog.h"
#include "engine/browser/CommandBrowser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace wb::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test gets a fresh directory with two small scripts standing in for browsers. Capture starts
// in the constructor, so warnings() covers everything logged during the test.
struct CommandBrowserTest : ::testing::Test {
    CommandBrowserTest() {
        std::string pattern = (fs::temp_directory_path() / "wb-browser-XXXXXX").string();
        // mkdtemp writes the generated name over the six X characters, so it needs the string's
        // own writable buffer.
        dir = mkdtemp(pattern.data());
        // Writes its argument count and arguments, each ended by a NUL, to the file named first.
        script = dir / "record-argv";
        // The temporary stream closes at the end of the statement, so the script is complete
        // before anything runs it. The shift drops the output path, leaving only what the browser
        // appended to be counted. Writing to a .tmp name and moving it means the output file never
        // appears half written.
        std::ofstream(script)
            << "#!/bin/sh\n"
               "out=\"$1\"; shift\n"
               "printf '%s\\0' \"$#\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";
        fs::permissions(script, fs::perms::owner_all);
        failing = dir / "fail";
        std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
        fs::permissions(failing, fs::perms::owner_all);
        log.capture(true);
    }
    ~CommandBrowserTest() override {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Collects like later frames would; the deadline only guards against a hang.
    void reapAll(CommandBrowser& browser) {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (browser.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            browser.reap();
            std::this_thread::sleep_for(1ms);
        }
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(browser.pending(), 0u);
    }

    // Splits at each NUL: the bytes 1, NUL, a, b, NUL give "1" and "ab". An empty argument stays
    // as an empty string, a missing file gives an empty list, and bytes after the last NUL are
    // dropped.
    std::vector<std::string> recorded(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string all{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == '\0') {
                parts.push_back(all.substr(start, i - start));
                start = i + 1;
            }
        }
        return parts;
    }

    // Nothing clears the log during a test, so the result adds up over every browser that shares
    // it, in logging order.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& line : log.captured()) {
            if (line.level == LogLevel::Warning) {
                out.push_back(line.text);
            }
        }
        return out;
    }

    fs::path dir;
    fs::path script;
    fs::path failing;
    EngineLog log;
};

TEST_F(CommandBrowserTest, TheAddressIsOneArgumentThatNoShellReads) {
    std::string d = dir.string();
    // A shell reading one of the middle addresses would create a pwned file in the test directory.
    // The last one holds a backslash and an n, not a line break, which would be refused.
    const std::vector<std::string> addresses = {
        "https://example.org/privacy",
        "https://example.org/a page with spaces?q='single'&r=\"double\"",
        "http://example.org/;touch " + d + "/pwned1;",
        "https://example.org/$(touch " + d + "/pwned2)`touch " + d + "/pwned3`|touch " + d +
            "/pwned4 && touch " + d + "/pwned5 > " + d + "/pwned6",
        "HTTPS://EXAMPLE.ORG/*?[a-z]~{1,2}\\n#frag",
    };
    int n = 0;
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        // A separate file per address keeps an earlier record from passing for a later one.
        fs::path out = dir / ("out" + std::to_string(n++));
        CommandBrowser browser(log, {script.string(), out.string()});
        browser.open(address);
        reapAll(browser);
        EXPECT_EQ(recorded(out), (std::vector<std::string>{"1", address}));
    }
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(fs::exists(dir / ("pwned" + std::to_string(i)))) << i;
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(CommandBrowserTest, OnlyWebAddressesAreHandedOver) {
    fs::path out = dir / "out";
    CommandBrowser browser(log, {script.string(), out.string()});
    const std::vector<std::string> refused = {
        "",
        "https://",
        "file:///etc/passwd",
        "--help",
        "javascript:alert(1)",
        "/etc/passwd",
        "https://example.org/\nsecond line",
    };
    for (const auto& address : refused) {
        browser.open(address);
    }
    // With no child pending, the missing output file cannot be just a script that has yet to write
    // it.
    EXPECT_EQ(browser.pending(), 0u);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(warnings().size(), refused.size());
}

TEST_F(CommandBrowserTest, LaunchFailuresAreWarningsAndChildrenAreCollected) {
    {
        CommandBrowser missing(log, {(dir / "no-such-browser").string()});
        missing.open("https://example.org/");
        // A command that cannot start is reported by open itself and leaves no child to collect.
        EXPECT_EQ(missing.pending(), 0u);
    }
    {
        CommandBrowser unset(log, {});
        unset.open("https://example.org/");
    }
    CommandBrowser broken(log, {failing.string()});
    for (int i = 0; i < 3; ++i) {
        broken.open("https://example.org/");
    }
    // An exit status is known only once the child has ended, so the warnings are read after
    // collecting. They come to one for the missing command, one for the empty command and three
    // for the failing script.
    reapAll(broken);
    auto warned = warnings();
    ASSERT_EQ(warned.size(), 5u);
    EXPECT_NE(warned[0].find("cannot start"), std::string::npos) << warned[0];
    EXPECT_NE(warned[1].find("no browser command"), std::string::npos) << warned[1];
    for (size_t i = 2; i < warned.size(); ++i) {
        EXPECT_NE(warned[i].find("exit status 3"), std::string::npos) << warned[i];
    }
}

} // namespace
} // namespace wb::test
