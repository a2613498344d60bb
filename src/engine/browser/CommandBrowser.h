#pragma once
// Opens web addresses in the system browser by starting a command (by default "xdg-open") with
// the address as one argument of its argument vector. No shell is involved, so nothing in an
// address is ever interpreted; only http and https addresses are handed over, so an address can
// neither name a local file nor pass itself off as an option of the command.
//
// Launched commands are collected without waiting (no signal handler) whenever open() or reap()
// is called; one that cannot start or that ends with a failure is logged as a warning.

#include "platform/services/Browser.h"
#include "platform/services/Log.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace wb {

class CommandBrowser final : public Browser {
public:
    // `command` is the program and its leading arguments; the address is appended.
    explicit CommandBrowser(Log& log, std::vector<std::string> command = {"xdg-open"});
    ~CommandBrowser() override;
    CommandBrowser(const CommandBrowser&) = delete;
    CommandBrowser& operator=(const CommandBrowser&) = delete;

    void open(std::string_view url) override;
    // Collects launched commands that have ended. Never waits.
    void reap();
    // Launched commands not yet collected.
    std::size_t pending() const { return children_.size(); }

    // True for an address this browser hands to the command.
    static bool acceptable(std::string_view url);

private:
    Log& log_;
    std::vector<std::string> command_;
    std::vector<pid_t> children_;
};

} // namespace wb
