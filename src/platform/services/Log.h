#pragma once
// The engine's log. Safe to call from any thread; lines keep the order in which they were written.

#include <string_view>

namespace wb {

enum class LogLevel { Info, Warning };

class Log {
public:
    virtual ~Log() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
};

} // namespace wb
