#pragma once
// The log: lines go to every sink in the order written, from any thread. Lines written before
// the first sink is added (while the game is being put together: the preference store opening,
// the resources) wait for it, up to kEarlyLines, so a warning of that moment reaches the player.

#include "platform/services/Log.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace wb {

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class EngineLog : public Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static constexpr std::size_t kEarlyLines = 256;

    // Every line is one line: control characters in it (a newline in a key read from a file)
    // reach the sinks written out as \n, \r, \t or \xHH (see oneLine).
    void write(LogLevel level, std::string_view text) override;
    void addSink(Sink sink);
    // Prints "[info] TEXT" / "[warning] TEXT" lines to standard output.
    void printToStdout();
    // Keeps every line in memory, for tests and traces.
    void capture(bool on);
    std::vector<LogLine> captured() const;
    std::vector<std::string> capturedTexts() const;
    void clearCaptured();

    // `text` with its control characters written out, so that it prints as one line whatever
    // a file put into it; for every message that ends up on a terminal.
    static std::string oneLine(std::string_view text);

private:
    mutable std::mutex mutex_;
    std::vector<Sink> sinks_;
    bool capturing_ = false;
    std::vector<LogLine> lines_;
    std::vector<LogLine> early_; // until the first sink
    bool hadSink_ = false;
};

} // namespace wb
