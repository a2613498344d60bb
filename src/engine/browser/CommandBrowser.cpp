/*
 * Starts an external command with a web address as its last argument and remembers the process id
 * until that child has been collected. open() reaps first, so children that ended since the last
 * call do not pile up, then checks the address and the command before it spawns anything. Problems
 * reach the caller only as warnings in the log, since open() returns nothing.
 */
#include "engine/browser/CommandBrowser.h"

#include "engine/browser/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace wb {

CommandBrowser::CommandBrowser(Log& log, std::vector<std::string> command)
    : log_(log), command_(std::move(command)) {}

CommandBrowser::~CommandBrowser() {
    // Whatever is still running is left to finish on its own; waiting here could stall the exit.
    reap();
}

bool CommandBrowser::acceptable(std::string_view url) {
    return isOpenableWebAddress(url);
}

void CommandBrowser::open(std::string_view url) {
    reap();
    if (!acceptable(url)) {
        log_.warning("Browser: not opening \"" + std::string(url) +
                     "\": only http and https addresses are opened");
        return;
    }
    if (command_.empty() || command_[0].empty()) {
        log_.warning("Browser: no browser command is configured");
        return;
    }
    // The argument vector needs writable, null-terminated strings, which a string_view does not
    // promise. argv holds bare pointers into address and command_, so both must stay unchanged
    // until the spawn returns.
    std::string address(url);
    std::vector<char*> argv;
    for (auto& part : command_) {
        argv.push_back(part.data());
    }
    argv.push_back(address.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The browser reads nothing from the game and inherits none of its files or sockets.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Closes descriptors 3 and up in the child; output and error stay shared with the game. The
    // call is a glibc extension found from 2.34 on.
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Signals the game blocks or ignores stay the game's business.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    // A blocked mask and ignored signals survive exec, so the child is given an empty mask and
    // default handling for all signals.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Without these flags the two sets above would be stored but not applied.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        // The spawn returns its error number directly, so rc is described here and not errno.
        log_.warning("Browser: cannot start " + command_[0] + " (" + std::strerror(rc) + ")");
        return;
    }
    children_.push_back(pid);
}

void CommandBrowser::reap() {
    // True means the pid can be dropped. A result of 0 is a child still running, and an
    // interrupted call is simply tried again at the next reap.
    auto ended = [this](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) {
            return false;
        }
        // status is filled in only when the pid itself comes back; after an error such as ECHILD
        // there is nothing to report.
        if (r == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
                log_.warning("Browser: " + command_[0] + " failed with exit status " +
                             std::to_string(WEXITSTATUS(status)));
            } else if (WIFSIGNALED(status)) {
                log_.warning("Browser: " + command_[0] + " was stopped by signal " +
                             std::to_string(WTERMSIG(status)));
            }
        }
        return true; // ended, or no longer ours to collect
    };
    // remove_if asks once per pid, which matters because a successful waitpid uses up the child's
    // status.
    children_.erase(std::remove_if(children_.begin(), children_.end(), ended), children_.end());
}

} // namespace wb
