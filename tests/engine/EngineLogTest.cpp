// The engine's log: every line reaches a sink as one line, whatever a file's text put into it.
#include "engine/EngineLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb {
namespace {

TEST(EngineLog, ControlCharactersAreWrittenOutSoEveryLineIsOne) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain \"text\" \\ stays", "plain \"text\" \\ stays"},
        {"unknown key \"U\nick\"", "unknown key \"U\\nick\""},
        {"a\r\tb", "a\\r\\tb"},
        {std::string("nul\0bell\a", 9) + "\x1b[31m\x7f", "nul\\x00bell\\x07\\x1B[31m\\x7F"},
        {"Z\xC3\xBCrich", "Z\xC3\xBCrich"}, // UTF-8 is not a control character
    };
    EngineLog log;
    std::vector<std::string> sunk;
    log.addSink([&](LogLevel, std::string_view text) { sunk.emplace_back(text); });
    for (const Case& c : cases) {
        log.warning(c.text);
        EXPECT_EQ(EngineLog::oneLine(c.text), c.shown);
    }
    ASSERT_EQ(sunk.size(), std::size(cases));
    for (std::size_t i = 0; i < sunk.size(); ++i) {
        EXPECT_EQ(sunk[i], cases[i].shown);
    }
}

} // namespace
} // namespace wb
