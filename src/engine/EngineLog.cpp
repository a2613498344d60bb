#include "engine/EngineLog.h"

#include <cstdio>

namespace wb {

void EngineLog::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (capturing_) {
        lines_.push_back({level, std::string(text)});
    }
    if (!hadSink_ && early_.size() < kEarlyLines) {
        early_.push_back({level, std::string(text)});
    }
    for (auto& sink : sinks_) {
        sink(level, text);
    }
}

void EngineLog::addSink(Sink sink) {
    std::lock_guard lock(mutex_);
    if (!hadSink_) {
        hadSink_ = true;
        for (const LogLine& line : early_) {
            sink(line.level, line.text);
        }
        early_.clear();
        early_.shrink_to_fit();
    }
    sinks_.push_back(std::move(sink));
}

void EngineLog::printToStdout() {
    addSink([](LogLevel level, std::string_view text) {
        std::printf("[%s] %.*s\n", level == LogLevel::Info ? "info" : "warning",
                    static_cast<int>(text.size()), text.data());
        std::fflush(stdout);
    });
}

void EngineLog::capture(bool on) {
    std::lock_guard lock(mutex_);
    capturing_ = on;
}

std::vector<LogLine> EngineLog::captured() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> EngineLog::capturedTexts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (auto& l : lines_) {
        out.push_back(l.text);
    }
    return out;
}

void EngineLog::clearCaptured() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace wb
