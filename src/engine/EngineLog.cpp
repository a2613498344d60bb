/*
 * One mutex guards the sinks and both line stores, so lines from several threads reach the sinks
 * whole and in one order. A line is escaped before the lock is taken, then stored if wanted and
 * passed on. Sinks run with the lock held, so a sink must not write to this log or add another
 * sink.
 */
#include "engine/EngineLog.h"

#include <algorithm>
#include <cstdio>

namespace wb {

namespace {
bool isControl(char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative without the cast and count
    // as control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}
} // namespace

std::string EngineLog::oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!isControl(c)) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            // The high four bits come first: byte 0x1B is written as \x1B.
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 0xF];
        }
    }
    return out;
}

void EngineLog::write(LogLevel level, std::string_view text) {
    // Lines without control characters (all but those that carry a text from a file) pass as
    // they are, with no copy.
    std::string escaped;
    if (std::any_of(text.begin(), text.end(), isControl)) {
        escaped = oneLine(text);
        text = escaped;
    }
    std::lock_guard lock(mutex_);
    if (capturing_) {
        lines_.push_back({level, std::string(text)});
    }
    // Once the store is full, further early lines are not kept for the first sink.
    if (!hadSink_ && early_.size() < kEarlyLines) {
        early_.push_back({level, std::string(text)});
    }
    for (auto& sink : sinks_) {
        sink(level, text);
    }
}

void EngineLog::addSink(Sink sink) {
    std::lock_guard lock(mutex_);
    // The replay runs under the lock before the sink joins the list, so no new line can overtake
    // the early ones.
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
