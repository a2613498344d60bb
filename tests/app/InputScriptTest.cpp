// The input script reader: every wrong type, range or shape is refused with the event's place,
// and what it accepts is played without undefined conversions.
#include "app/InputScript.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

TEST(InputScriptReader, MalformedEventsAreRefusedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"frame": 1})", "expected a JSON array of events"},
        {R"([{"frame": 1, "keyboard": {"text": true}}])",
         R"(event 0: "keyboard"."text": expected a text)"},
        {R"([{"frame": 1, "keyboard": {"done": "yes"}}])",
         R"(event 0: "keyboard"."done": expected true or false)"},
        {R"([{"frame": 1, "keyboard": {"txt": "de"}}])",
         R"(event 0: "keyboard"."txt": unknown field)"},
        {R"([{"frame": 1, "keyboard": "de"}])",
         R"(event 0: "keyboard" expects {"text": "...", "done": true})"},
        {R"([{"frame": 0, "tap": ["KeyU"]}, {"time": 1e30, "tap": ["KeyU"]}])",
         R"(event 1: "time" is out of range (at most frame 2147483647))"},
        {R"([{"time": 1e400, "tap": ["KeyU"]}])",
         "number out of range at line 1, column 11 (1e400)"},
        {R"([{"frame": 18446744073709551615, "tap": ["KeyU"]}])",
         R"(event 0: "frame" is out of range (at most 2147483647))"},
        {R"([{"frame": -1, "tap": ["KeyU"]}])",
         R"(event 0: needs "frame" (a whole number) or "time" (seconds))"},
        {R"([{"frame": 1, "pointer": [1e300, 0]}])",
         R"(event 0: "pointer" expects [x, y], pixels within a million)"},
        {R"([{"frame": 1, "axis": {"Vertical": "up"}}])", R"(event 0: bad value for "Vertical")"},
        {R"([{"frame": 1, "button": {"Jump": 1}}])", R"(event 0: bad value for "Jump")"},
        {R"([{"frame": 1, "wait": {"scene": "Menu"}, "within": 1e300}])",
         R"(event 0: "within" takes seconds, beside a "wait")"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
         "nested too deep at line 1, column 65 (more than 64 levels of lists and objects)"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, 1.0f / 60.0f, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

TEST(InputScriptReader, ExtremeButRepresentableValuesArePlayedSafely) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(R"([{"frame": 2147483647, "tap": ["KeyU"]},
                                 {"time": 0.5, "axis": {"Vertical": -1e30}},
                                 {"frame": 3, "keyboard": {}}])",
                             1.0f / 60.0f, error))
        << error;
    ASSERT_EQ(script.events().size(), 3u);
    EXPECT_EQ(script.events()[0].frame, 3u);
    EXPECT_EQ(script.events()[0].kind, InputEvent::Kind::Keyboard);
    EXPECT_EQ(script.events()[1].frame, 30u);
    EXPECT_EQ(script.events()[1].value, -1.0f);
    EXPECT_EQ(script.lastFrame(), 2147483647u);
}

} // namespace
} // namespace wb::test
