// The input script reader: every wrong type, range or shape is refused with the event's place,
// and what it accepts is played without undefined conversions.
#include "app/InputScript.h"

#include <gtest/gtest.h>

namespace wb::test {
namespace {

// Each test hands JSON text to InputScript::parse with a frame length of 1/60 s, then looks at the
// returned bool and at either the error text or the parsed events. The first test walks a table of
// refused scripts. The other two parse one script each and read events() by index, so they first
// assert that parsing worked and that the count is right. Because events are checked by position,
// a change in the reader's ordering shows up here as mismatched entries.
TEST(InputScriptReader, MalformedEventsAreRefusedWithTheirPlace) {
    // The message is compared whole, so rewording an error in the reader means changing it here
    // too. Events are numbered from 0: the 1e30 case puts a good event first, so the bad one is
    // event 1. Number overflow and deep nesting are reported by line and column instead: 1e400,
    // too large for a double, starts at column 11, and the 65th opening bracket, one past the
    // limit of 64, is at column 65.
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
        {R"([{"frame": 1, "hold": ["ArrowUp", "Pointer3"]}])",
         R"(event 0: unknown key "Pointer3")"},
        {R"([{"frame": 1, "release": "ArrowUp"}])", "event 0: expected a list of key names"},
        {R"([{"frame": 1, "axis": [1]}])", R"(event 0: "axis" expects an object)"},
        {R"([{"frame": 1, "click": 3}])", R"(event 0: unknown or malformed "click")"},
        {R"([{"frame": 1, "gui_key": "NoSuchKey"}])", R"(event 0: unknown or malformed "gui_key")"},
        {R"([{"frame": 1, "jump": true}])", R"(event 0: unknown or malformed "jump")"},
        {R"([{"frame": 1}])", "event 0: does nothing"},
        {R"([3])", "event 0: expected an object"},
        {R"([{"frame": 1, "touch": {"id": -1, "down": [0, 0]}}])",
         R"(event 0: "touch" needs "id": a whole number from 0 to 1000)"},
        {R"([{"frame": 1, "touch": {"id": 1, "down": [0, 0], "up": [0, 0]}}])",
         R"(event 0: "touch" needs exactly one of "down", "move" and "up")"},
        {R"([{"frame": 1, "touch": {"id": 1, "lift": [0, 0]}}])",
         R"(event 0: "touch" takes "down", "move" or "up" with [x, y] (pixels within a million), not "lift")"},
        {R"([{"frame": 1, "within": 2, "tap": ["KeyU"]}])",
         R"(event 0: "within" takes seconds, beside a "wait")"},
        {R"([{"frame": 1, "wait": []}])", "event 0: a wait needs a condition"},
        {R"([{"frame": 1, "wait": {"scene": "Menu", "active": "A"}}])",
         "event 0: a wait condition is an object with one key"},
        {R"([{"frame": 1, "wait": {"seen": "Menu"}}])",
         R"(event 0: unknown wait condition "seen")"},
        {R"([{"frame": 1, "wait": {"scene": 1}}])", R"(event 0: "scene" expects a text)"},
        {R"([{"frame": 1, "wait": {"pref": 1}}])",
         R"(event 0: "pref" expects an object with one key)"},
        {R"([{"frame": 1, "wait": {"pref": {"NPA": 3000000000}}}])",
         R"(event 0: bad value for "NPA")"},
        {R"([{"frame": 1, "wait": {"adExtra": {"npa": 1}}}])", R"(event 0: bad value for "npa")"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
         "nested too deep at line 1, column 65 (more than 64 levels of lists and objects)"},
    };
    for (const Case& c : cases) {
        // A fresh script and error text for each case, so nothing left by one refusal can satisfy
        // the next check.
        InputScript script;
        std::string error;
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the streamed
        // script text tells which case it was.
        EXPECT_FALSE(script.parse(c.text, 1.0f / 60.0f, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

// Every kind of event is read into the event it plays; one entry may hold several kinds, which
// keep the entry's frame.
TEST(InputScriptReader, EveryKindIsReadIntoItsEvent) {
    InputScript script;
    std::string error;
    // The first entry writes "hold" before "axis", yet its axis event is expected first, and its
    // two held keys become one event each.
    ASSERT_TRUE(script.parse(R"([
        {"frame": 0, "hold": ["ArrowUp", "Pointer1"], "axis": {"Vertical": 0.5}},
        {"frame": 1, "release": ["ArrowUp"], "tap": ["KeyU"], "button": {"Jump": true}},
        {"frame": 2, "click": "Menu/Wolf", "pointer": [540, 960.5]},
        {"frame": 3, "keyboard": {"text": "de", "done": true}, "gui_key": "Enter"},
        {"frame": 4, "touch": {"id": 7, "move": [150, 1700]}},
        {"frame": 5, "wait": [{"active": "GDPRPanel"}, {"scene": "Menu"},
                              {"drawnText": "Germany, Europe"}, {"drawnTexture": "flags/DE"},
                              {"pref": {"NPA": 1}}, {"adExtra": {"npa": "1"}}, {"ad": "Loaded"}],
         "within": 2.5}])",
                             1.0f / 60.0f, error))
        << error;
    using K = InputEvent::Kind;
    // Within an entry the kinds come in the order of their names.
    struct Expected {
        std::uint64_t frame;
        K kind;
        // Empty for the kinds that have nothing to name: pointer, keyboard, touch and wait.
        std::string name;
        // The meaning depends on the kind: the axis position, 1 for a button set to true, 1 for a
        // keyboard entry that is done, the "within" seconds for a wait. The other kinds are
        // expected to leave it 0.
        float value;
    } expected[] = {
        {0, K::Axis, "Vertical", 0.5f}, {0, K::Hold, "ArrowUp", 0},    {0, K::Hold, "Pointer1", 0},
        {1, K::Button, "Jump", 1},      {1, K::Release, "ArrowUp", 0}, {1, K::Tap, "KeyU", 0},
        {2, K::Click, "Menu/Wolf", 0},  {2, K::Pointer, "", 0},        {3, K::GuiKey, "Enter", 0},
        {3, K::Keyboard, "", 1},        {4, K::Touch, "", 0},          {5, K::Wait, "", 2.5f},
    };
    const auto& events = script.events();
    // The loop and the fixed indexes below read both lists by position, so a wrong count has to
    // end the test here. The six entries unfold into 3 + 3 + 2 + 2 + 1 + 1 = 12 events.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].frame, expected[i].frame) << i;
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].name, expected[i].name) << i;
        EXPECT_EQ(events[i].value, expected[i].value) << i;
    }
    // Index 7 is the pointer event, after three events of frame 0, three of frame 1 and the click.
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(events[7].position, (Vector2{540, 960.5f}));
    EXPECT_EQ(events[9].text, "de");
    EXPECT_EQ(events[10].finger, 7);
    EXPECT_EQ(events[10].phase, Finger::Phase::Move);
    EXPECT_EQ(events[10].position, (Vector2{150, 1700}));
    std::vector<std::string> conditions;
    // One wait event holds all its conditions, in the order written; their descriptions check
    // kind, name and value together.
    for (const WaitCondition& c : events[11].anyOf) {
        conditions.push_back(c.describe());
    }
    EXPECT_EQ(conditions, (std::vector<std::string>{
                              R"(active "GDPRPanel")", R"(scene "Menu")",
                              R"(drawnText "Germany, Europe")", R"(drawnTexture "flags/DE")",
                              "pref NPA = 1", R"(an ad request with npa = "1")", "ad Loaded"}));
}

TEST(InputScriptReader, ExtremeButRepresentableValuesArePlayedSafely) {
    InputScript script;
    std::string error;
    // 2147483647 is itself still accepted as a frame. An empty keyboard object counts as an event,
    // unlike an entry with nothing but a frame, which is refused as doing nothing.
    ASSERT_TRUE(script.parse(R"([{"frame": 2147483647, "tap": ["KeyU"]},
                                 {"time": 0.5, "axis": {"Vertical": -1e30}},
                                 {"frame": 3, "keyboard": {}}])",
                             1.0f / 60.0f, error))
        << error;
    ASSERT_EQ(script.events().size(), 3u);
    // Events come out sorted by frame, not in the order written: 3, 30, 2147483647.
    EXPECT_EQ(script.events()[0].frame, 3u);
    EXPECT_EQ(script.events()[0].kind, InputEvent::Kind::Keyboard);
    // 0.5 s at 1/60 s a frame is frame 30.
    EXPECT_EQ(script.events()[1].frame, 30u);
    // -1e30 fits in a float but is clamped to the lower end of the axis range.
    EXPECT_EQ(script.events()[1].value, -1.0f);
    EXPECT_EQ(script.lastFrame(), 2147483647u);
}

} // namespace
} // namespace wb::test
