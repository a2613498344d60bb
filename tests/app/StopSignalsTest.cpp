// SIGINT and SIGTERM in a child process that stands for the game: a run that never gets back to
// its frame loop (a load that grinds) is ended within the grace, a second signal ends a stop
// that takes its time, and a stop heeded in time ends as the run decides. The child that is cut
// off writes preferences all the while; the store keeps every acknowledged one.
#include "app/StopSignals.h"
#include "engine/EngineLog.h"
#include "engine/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wb::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits for the child's end; one still running after `limit` is killed and counts as hung.
int waitForEnd(pid_t child, std::chrono::milliseconds limit, bool& hung) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            hung = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return status;
        }
        std::this_thread::sleep_for(5ms);
    }
    return status;
}

// "n" + number, spelled out to stay clear of a false -Wrestrict in GCC 12's string concatenation.
std::string key(int n) {
    std::string out = "n";
    out += std::to_string(n);
    return out;
}

bool readInt(int fd, int& value) {
    char* p = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = ::read(fd, p + got, sizeof value - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(StopSignals, ARunThatCannotStopIsEndedAndASecondSignalEndsAnyStop) {
    std::string pattern = (fs::temp_directory_path() / "wb-stop-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    struct Case {
        const char* what;
        // What the child does once the signals are caught; it reports numbers through the pipe.
        std::function<void(int report)> child;
        std::vector<int> signals; // sent once the child has reported 20 numbers, 300 ms apart
        bool together;            // or all at once, as `timeout` sends its one
        int exitCode;             // 128 + signal when cut off
    };
    const Case cases[] = {
        {"a load that grinds, saving answers all the while",
         [&](int report) {
             EngineLog log;
             SqlitePrefStore store(dir, log);
             for (int i = 0;; ++i) { // never back at a frame: the signal is never heeded
                 store.setInt(key(i), i);
                 if (::write(report, &i, sizeof i) != sizeof i) {
                     _exit(3);
                 }
             }
         },
         {SIGTERM},
         false,
         128 + SIGTERM},
        {"a stop heeded, then a close that hangs, and a second signal",
         [](int report) {
             for (int i = 0; stopSignal() == 0; ++i) {
                 (void)!::write(report, &i, sizeof i);
                 std::this_thread::sleep_for(1ms);
             }
             heedStopSignal();
             std::this_thread::sleep_for(30s);
             _exit(0);
         },
         {SIGINT, SIGINT},
         false,
         128 + SIGINT},
        {"one signal sent twice at once, heeded in time, and a close longer than the grace",
         [](int report) {
             for (int i = 0; stopSignal() == 0; ++i) {
                 (void)!::write(report, &i, sizeof i);
                 std::this_thread::sleep_for(1ms);
             }
             heedStopSignal();
             std::this_thread::sleep_for(kStopGrace + 500ms);
             _exit(stopSignal() == SIGTERM ? 0 : 4);
         },
         {SIGTERM, SIGTERM},
         true,
         0},
    };
    int savedUpTo = -1; // the last answer the grinding child acknowledged
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            catchStopSignals();
            c.child(fds[1]);
            _exit(5);
        }
        close(fds[1]);
        int acked = -1, value = 0;
        for (int seen = 0; seen < 20 && readInt(fds[0], value); ++seen) {
            acked = value;
        }
        ASSERT_GE(acked, 0) << "the child never got going";
        for (int signal : c.signals) {
            kill(pid, signal);
            if (!c.together) {
                std::this_thread::sleep_for(3 * kSameRequest);
            }
        }
        bool hung = false;
        // A drain thread keeps the child from blocking on a full pipe and counts what it said.
        std::thread drain([&] {
            int v = 0;
            while (readInt(fds[0], v)) {
                acked = v;
            }
        });
        const int status = waitForEnd(pid, kStopGrace * 5, hung);
        drain.join();
        close(fds[0]);
        EXPECT_FALSE(hung) << "the signal did not end the run";
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        if (&c == &cases[0]) {
            savedUpTo = acked;
        }
    }
    // The child cut off mid-write left a store that opens clean with every acknowledged answer.
    EngineLog log;
    log.capture(true);
    {
        SqlitePrefStore store(dir, log);
        ASSERT_GE(savedUpTo, 19);
        for (int i = 0; i <= savedUpTo; ++i) {
            ASSERT_EQ(store.getInt(key(i)), i) << "lost acknowledged answer " << i;
        }
    }
    for (const auto& line : log.captured()) {
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace wb::test
