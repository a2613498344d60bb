#include "app/InputScript.h"

#include "engine/files/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

namespace wb {

namespace {

using nlohmann::json;

// Fields not set here keep InputEvent's defaults, so a reader fills in only what its own kind
// uses.
InputEvent event(std::uint64_t frame, InputEvent::Kind kind) {
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

// A number within [-limit, limit], read without an out-of-range conversion.
bool boundedNumber(const json& v, double limit, double& out) {
    if (!v.is_number()) {
        return false;
    }
    // The number lands in `out` even when it then proves out of range, so callers may use it only
    // after a true return.
    out = v.get<double>();
    return out >= -limit && out <= limit;
}

// A script position or pointer coordinate, in screen pixels: far beyond any screen is a mistake.
constexpr double kMaxPixels = 1e6;

// Accepts exactly "Pointer0", "Pointer1" and "Pointer2" and takes the button from the last digit:
// "Pointer2" gives 2. The length test comes first, so "Pointer" and "Pointer10" are refused before
// name[7] is looked at. On false `button` keeps its old value.
bool pointerButton(const std::string& name, int& button) {
    if (name.size() == 8 && name.compare(0, 7, "Pointer") == 0 && name[7] >= '0' &&
        name[7] <= '2') {
        button = name[7] - '0';
        return true;
    }
    return false;
}

// Takes an array of exactly two numbers. `p` is written only when both are good, so a refused
// value leaves the event's position as it was.
bool isPosition(const json& v, Vector2& p) {
    double x = 0;
    double y = 0;
    if (!v.is_array() || v.size() != 2 || !boundedNumber(v[0], kMaxPixels, x) ||
        !boundedNumber(v[1], kMaxPixels, y)) {
        return false;
    }
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// What the readers of one entry's keys share: the entry's frame and a wait's time limit.
struct Entry {
    std::uint64_t frame = 0;
    // Seconds a wait may last when its entry has no "within"; readWithin overwrites it otherwise.
    float within = 10.0f;
};

// Reads the value of one key of an entry into events; false with what is wrong in `error`.
// An empty `error` stands for "unknown or malformed" with the key's name.
using EventReader = bool (*)(const json& value, const Entry& entry, std::vector<InputEvent>& out,
                             std::string& error);

// "hold", "release", "tap": a list of key names or pointer buttons.
template <InputEvent::Kind kind>
bool readKeys(const json& list, const Entry& entry, std::vector<InputEvent>& out,
              std::string& error) {
    if (!list.is_array()) {
        error = "expected a list of key names";
        return false;
    }
    for (const json& k : list) {
        int button = 0;
        // Names are checked here because act looks them up again with keyFromName and dereferences
        // the result without a test. Anything let through that is neither a key nor a pointer
        // button would break there, in the middle of a run.
        if (!k.is_string() ||
            (!keyFromName(k.get<std::string>()) && !pointerButton(k.get<std::string>(), button))) {
            error = "unknown key " + k.dump();
            return false;
        }
        InputEvent e = event(entry.frame, kind);
        e.name = k.get<std::string>();
        out.push_back(std::move(e));
    }
    return true;
}

// "axis": {"Vertical": 1}, each value clamped to [-1, 1].
bool readAxes(const json& value, const Entry& entry, std::vector<InputEvent>& out,
              std::string& error) {
    if (!value.is_object()) {
        error = "\"axis\" expects an object";
        return false;
    }
    for (auto& [name, v] : value.items()) {
        double axisValue = 0;
        // The limit here is only a sanity bound, much wider than the clamp below: 5 is accepted
        // and becomes 1, while 1e31 is an error.
        if (!boundedNumber(v, 1e30, axisValue)) {
            error = "bad value for \"" + name + "\"";
            return false;
        }
        InputEvent e = event(entry.frame, InputEvent::Kind::Axis);
        e.name = name;
        // Axes read in [-1, 1]; clamped here so the float conversion is exact.
        e.value = static_cast<float>(std::clamp(axisValue, -1.0, 1.0));
        out.push_back(std::move(e));
    }
    return true;
}

// "button": {"Jump": true}.
bool readButtons(const json& value, const Entry& entry, std::vector<InputEvent>& out,
                 std::string& error) {
    if (!value.is_object()) {
        error = "\"button\" expects an object";
        return false;
    }
    for (auto& [name, v] : value.items()) {
        if (!v.is_boolean()) {
            error = "bad value for \"" + name + "\"";
            return false;
        }
        InputEvent e = event(entry.frame, InputEvent::Kind::Button);
        e.name = name;
        e.value = v.get<bool>() ? 1.0f : 0.0f;
        out.push_back(std::move(e));
    }
    return true;
}

// "click": "Object/Path".
bool readClick(const json& value, const Entry& entry, std::vector<InputEvent>& out, std::string&) {
    // Leaves the error text empty, which makes readEntry report the key as unknown or malformed.
    // Whether the object exists is not checked at load; the path goes to targets.click as written.
    if (!value.is_string()) {
        return false;
    }
    InputEvent e = event(entry.frame, InputEvent::Kind::Click);
    e.name = value.get<std::string>();
    out.push_back(std::move(e));
    return true;
}

// "pointer": [x, y].
bool readPointer(const json& value, const Entry& entry, std::vector<InputEvent>& out,
                 std::string& error) {
    InputEvent e = event(entry.frame, InputEvent::Kind::Pointer);
    if (!isPosition(value, e.position)) {
        error = "\"pointer\" expects [x, y], pixels within a million";
        return false;
    }
    out.push_back(std::move(e));
    return true;
}

// "keyboard": {"text": "de", "done": true}, either part optional.
bool readKeyboard(const json& value, const Entry& entry, std::vector<InputEvent>& out,
                  std::string& error) {
    if (!value.is_object()) {
        error = "\"keyboard\" expects {\"text\": \"...\", \"done\": true}";
        return false;
    }
    InputEvent e = event(entry.frame, InputEvent::Kind::Keyboard);
    // Both parts fill the same event, so act delivers them in one call: {"text": "de", "done":
    // true} arrives as "de" with done set. Any other part fails the whole entry.
    for (auto& [part, v] : value.items()) {
        if (part == "text" && v.is_string()) {
            e.text = v.get<std::string>();
        } else if (part == "done" && v.is_boolean()) {
            e.value = v.get<bool>() ? 1.0f : 0.0f;
        } else {
            error = "\"keyboard\".\"" + part + "\": " +
                    (part == "text"   ? "expected a text"
                     : part == "done" ? "expected true or false"
                                      : "unknown field");
            return false;
        }
    }
    out.push_back(std::move(e));
    return true;
}

// "gui_key": "Enter".
bool readGuiKey(const json& value, const Entry& entry, std::vector<InputEvent>& out, std::string&) {
    // Unlike "tap", this takes no pointer buttons: act passes the name to keyFromName and
    // dereferences the result.
    if (!value.is_string() || !keyFromName(value.get<std::string>())) {
        return false;
    }
    InputEvent e = event(entry.frame, InputEvent::Kind::GuiKey);
    e.name = value.get<std::string>();
    out.push_back(std::move(e));
    return true;
}

// "touch": {"id": 1, "down": [x, y]} with exactly one of "down", "move" and "up".
bool readTouch(const json& v, const Entry& entry, std::vector<InputEvent>& out,
               std::string& error) {
    // The id must be written as a non-negative integer, so -1 and 1.0 are both refused. It is
    // compared at 64 bits before it is narrowed to int, so a huge id cannot wrap round into the
    // accepted range.
    if (!v.is_object() || !v.contains("id") || !v["id"].is_number_unsigned() ||
        v["id"].get<std::uint64_t>() > 1000) {
        error = "\"touch\" needs \"id\": a whole number from 0 to 1000";
        return false;
    }
    InputEvent e = event(entry.frame, InputEvent::Kind::Touch);
    e.finger = v["id"].get<int>();
    int phases = 0;
    for (auto& [name, value] : v.items()) {
        if (name == "id") {
            continue;
        }
        // An unknown name falls through to Up here; the test below rejects it before the phase is
        // stored.
        const Finger::Phase phase = name == "down"   ? Finger::Phase::Down
                                    : name == "move" ? Finger::Phase::Move
                                                     : Finger::Phase::Up;
        if ((name != "down" && name != "move" && name != "up") || !isPosition(value, e.position)) {
            error = "\"touch\" takes \"down\", \"move\" or \"up\" with [x, y] (pixels within a "
                    "million), not \"" +
                    name + "\"";
            return false;
        }
        e.phase = phase;
        ++phases;
    }
    // Catches an entry with an id alone (0 phases) as well as one with both "down" and "up" (2
    // phases). A press and its lift need separate entries.
    if (phases != 1) {
        error = "\"touch\" needs exactly one of \"down\", \"move\" and \"up\"";
        return false;
    }
    out.push_back(std::move(e));
    return true;
}

// The wait kinds by their key in the script.
constexpr std::pair<std::string_view, WaitKind> kWaitKinds[] = {
    {"active", WaitKind::Active},
    {"scene", WaitKind::Scene},
    {"drawnText", WaitKind::DrawnText},
    {"drawnTexture", WaitKind::DrawnTexture},
    {"pref", WaitKind::Pref},
    {"adExtra", WaitKind::AdExtra},
    {"ad", WaitKind::Ad},
};

// The reverse lookup, so that log messages name a wait by the same key the script used. Gives an
// empty view for a kind that is not in the table.
std::string_view keyOf(WaitKind kind) {
    for (const auto& [key, k] : kWaitKinds) {
        if (k == kind) {
            return key;
        }
    }
    return {};
}

// Reads one condition object of a wait.
bool readCondition(const json& c, WaitCondition& out, std::string& error) {
    if (!c.is_object() || c.size() != 1) {
        error = "a wait condition is an object with one key";
        return false;
    }
    const auto first = c.begin();
    const std::string& key = first.key();
    const json& value = first.value();
    const auto* known = std::find_if(std::begin(kWaitKinds), std::end(kWaitKinds),
                                     [&](const auto& k) { return k.first == key; });
    if (known == std::end(kWaitKinds)) {
        error = "unknown wait condition \"" + key + "\"";
        return false;
    }
    out.kind = known->second;
    switch (out.kind) {
    case WaitKind::Active:
    case WaitKind::Scene:
    case WaitKind::DrawnText:
    case WaitKind::DrawnTexture:
    case WaitKind::Ad:
        if (!value.is_string()) {
            error = "\"" + key + "\" expects a text";
            return false;
        }
        out.name = value.get<std::string>();
        return true;
    case WaitKind::Pref:
    case WaitKind::AdExtra:
        break;
    }
    if (!value.is_object() || value.size() != 1) {
        error = "\"" + key + "\" expects an object with one key";
        return false;
    }
    const auto entry = value.begin();
    const json& v = entry.value();
    out.name = entry.key();
    // Preferences hold ints: a number beyond one could never match.
    if (out.kind == WaitKind::Pref && v.is_number_integer() && v.get<double>() >= INT_MIN &&
        v.get<double>() <= INT_MAX) {
        out.number = v.get<long>();
        return true;
    }
    if (out.kind == WaitKind::AdExtra && v.is_string()) {
        out.text = v.get<std::string>();
        return true;
    }
    error = "bad value for \"" + out.name + "\"";
    return false;
}

// "wait": a condition or a list of them, any of which ends the wait.
bool readWait(const json& value, const Entry& entry, std::vector<InputEvent>& out,
              std::string& error) {
    InputEvent e = event(entry.frame, InputEvent::Kind::Wait);
    // A wait has no value of its own, so this field carries its time limit in seconds; play
    // compares it with waited_.
    e.value = entry.within;
    // A lone condition becomes a list of one, so the loop handles both forms.
    const json list = value.is_array() ? value : json::array({value});
    for (const json& c : list) {
        WaitCondition condition;
        if (!readCondition(c, condition, error)) {
            return false;
        }
        e.anyOf.push_back(std::move(condition));
    }
    // Reached with "wait": []. play calls front() on this list when the wait ends, so it must not
    // be empty.
    if (e.anyOf.empty()) {
        error = "a wait needs a condition";
        return false;
    }
    out.push_back(std::move(e));
    return true;
}

// A new kind of event needs a reader here and a case in InputScript::act. Each reader appends to
// the list it is given and returns false on a value it can't use.
constexpr std::pair<std::string_view, EventReader> kReaders[] = {
    {"hold", readKeys<InputEvent::Kind::Hold>},
    {"release", readKeys<InputEvent::Kind::Release>},
    {"tap", readKeys<InputEvent::Kind::Tap>},
    {"axis", readAxes},
    {"button", readButtons},
    {"click", readClick},
    {"pointer", readPointer},
    {"keyboard", readKeyboard},
    {"gui_key", readGuiKey},
    {"touch", readTouch},
    {"wait", readWait},
};

// "frame": F, or "time": S for the first frame that starts at or after S seconds.
bool readFrame(const json& ev, float frameTime, std::uint64_t& frame, std::string& error) {
    // "frame" wins when an entry has both. A "frame" that is not a non-negative integer is passed
    // over, and a usable "time" beside it still counts.
    if (ev.contains("frame") && ev["frame"].is_number_unsigned()) {
        frame = ev["frame"].get<std::uint64_t>();
        if (frame > kMaxScriptFrame) {
            error = "\"frame\" is out of range (at most " + std::to_string(kMaxScriptFrame) + ")";
            return false;
        }
        return true;
    }
    // The small amount taken off absorbs rounding in the float frame time. With 0.02f, slightly
    // under 0.02, a time of 0.1 divides to about 5.0000001; ceil alone would give frame 6, but
    // with the subtraction it gives 5.
    if (ev.contains("time") && ev["time"].is_number() && ev["time"].get<double>() >= 0) {
        // Frame k starts at k * frameTime: the first frame starting at or after the time.
        // Checked as a double first: converting a too large one to an integer is undefined.
        const double at = std::ceil(ev["time"].get<double>() / frameTime - 1e-6);
        // Written as a negated <= so that NaN, from 0 divided by a frame time of 0, is refused
        // along with infinity and frames that are too large.
        if (!(at <= static_cast<double>(kMaxScriptFrame))) {
            error =
                "\"time\" is out of range (at most frame " + std::to_string(kMaxScriptFrame) + ")";
            return false;
        }
        frame = at > 0 ? static_cast<std::uint64_t>(at) : 0;
        return true;
    }
    error = "needs \"frame\" (a whole number) or \"time\" (seconds)";
    return false;
}

// "within": S seconds, only beside a "wait".
bool readWithin(const json& ev, float& within, std::string& error) {
    // Without the key `within` is left alone, which keeps Entry's default.
    if (!ev.contains("within")) {
        return true;
    }
    // Bounded before the float conversion, which is undefined for a too large number.
    if (!ev["within"].is_number() || ev["within"].get<double>() < 0 ||
        ev["within"].get<double>() > 1e9 || !ev.contains("wait")) {
        error = "\"within\" takes seconds, beside a \"wait\"";
        return false;
    }
    // Zero is allowed: the wait's conditions are then tested once, and play moves on in the same
    // call whatever the outcome.
    within = ev["within"].get<float>();
    return true;
}

// Reads one entry of the script, which may hold several kinds of event.
bool readEntry(const json& ev, float frameTime, std::vector<InputEvent>& out, std::string& error) {
    if (!ev.is_object()) {
        error = "expected an object";
        return false;
    }
    Entry entry;
    if (!readFrame(ev, frameTime, entry.frame, error) || !readWithin(ev, entry.within, error)) {
        return false;
    }
    bool acted = false;
    // The JSON library iterates an object's keys in alphabetical order, not as written. Within one
    // entry "pointer" therefore plays before "tap", and "wait" comes after all the others. Actions
    // that must follow a wait belong in a later entry.
    for (auto& item : ev.items()) {
        const std::string& key = item.key();
        auto& value = item.value();
        if (key == "frame" || key == "time" || key == "within") {
            continue;
        }
        acted = true;
        const std::string_view name = key;
        const auto* reader = std::find_if(std::begin(kReaders), std::end(kReaders),
                                          [name](const auto& r) { return r.first == name; });
        // The end test comes first, so an unknown key never calls through the table. An empty
        // error covers both an unknown key and a reader that gave no reason.
        if (reader == std::end(kReaders) || !reader->second(value, entry, out, error)) {
            if (error.empty()) {
                error = "unknown or malformed \"" + key + "\"";
            }
            return false;
        }
    }
    // An entry with only a time is refused, since it would otherwise be dropped without notice.
    if (!acted) {
        error = "does nothing";
        return false;
    }
    return true;
}

} // namespace

// Words one condition for the log lines in play, for example: pref Level = 3, or scene "Start".
std::string WaitCondition::describe() const {
    switch (kind) {
    case WaitKind::Pref:
        return "pref " + name + " = " + std::to_string(number);
    case WaitKind::AdExtra:
        return "an ad request with " + name + " = \"" + text + "\"";
    case WaitKind::Ad:
        return "ad " + name;
    case WaitKind::Active:
    case WaitKind::Scene:
    case WaitKind::DrawnText:
    case WaitKind::DrawnTexture:
        break;
    }
    return std::string(keyOf(kind)) + " \"" + name + "\"";
}

bool InputScript::parse(const std::string& text, float frameTime, std::string& error) {
    json doc;
    if (!parseBoundedJson(text, doc, error)) {
        return false;
    }
    if (!doc.is_array()) {
        error = "expected a JSON array of events";
        return false;
    }
    // Text that is not a JSON array returns before this and leaves the earlier events in place. A
    // bad entry returns after it, with the events read so far still in the list and unsorted, so a
    // script must not be played after a false return.
    events_.clear();
    for (std::size_t i = 0; i < doc.size(); ++i) {
        // Fresh for each entry, because readEntry takes an empty string to mean that no reason was
        // given.
        std::string why;
        if (!readEntry(doc[i], frameTime, events_, why)) {
            error = "event " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    // play stops at the first event that is not yet due, so the list must be in frame order. The
    // sort is stable to keep events of the same frame in the order they were read, which decides
    // what comes before or after a wait.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

// Covers the whole script, including events already played. Only waits have conditions, so other
// events add nothing to the answer.
bool InputScript::waitsOnDraws() const {
    return std::any_of(events_.begin(), events_.end(), [](const InputEvent& e) {
        return std::any_of(e.anyOf.begin(), e.anyOf.end(),
                           [](const WaitCondition& c) { return c.looksAtDraws(); });
    });
}

// Plays every event due at the current script frame, then moves on one frame. An unfinished wait
// returns early and so delays all that follows: if a wait at frame 3 holds for 10 calls, a tap at
// frame 5 plays 12 calls after the wait was first tested.
void InputScript::play(ScriptedInput& input, const InputTargets& targets, float frameTime) {
    while (next_ < events_.size() && events_[next_].frame <= scriptFrame_) {
        const InputEvent& e = events_[next_];
        if (e.kind != InputEvent::Kind::Wait) {
            act(e, input, targets);
            ++next_;
            continue;
        }
        // Without a `holds` callback no condition can be met, and the wait runs to its time limit.
        const bool met =
            targets.holds && std::any_of(e.anyOf.begin(), e.anyOf.end(),
                                         [&](const WaitCondition& c) { return targets.holds(c); });
        // The conditions are tested before the time is added, so one that comes true on the last
        // call still counts as met. With a limit of 0.5 and frames of 0.25, the wait holds for two
        // calls and gives up on the third.
        if (met || waited_ >= e.value) {
            std::string what = e.anyOf.front().describe();
            for (std::size_t i = 1; i < e.anyOf.size(); ++i) {
                what += " or " + e.anyOf[i].describe();
            }
            if (met && targets.info) {
                targets.info("input script: waited " + std::to_string(waitFrames_) +
                             " frames for " + what);
            } else if (!met && targets.warning) {
                targets.warning("input script: gave up waiting for " + what);
            }
            // Both counters are shared by all waits and must start from zero for the next one. The
            // loop then continues, so events due at this same script frame play in this call.
            waited_ = 0;
            waitFrames_ = 0;
            ++next_;
            continue;
        }
        // Script time stands still while the wait holds.
        waited_ += frameTime;
        ++waitFrames_;
        return;
    }
    ++scriptFrame_;
}

// Plays one event other than a wait. A callback that is not set drops its event silently, and play
// still counts it as done.
void InputScript::act(const InputEvent& e, ScriptedInput& input,
                      const InputTargets& targets) const {
    using Change = ScriptedInput::Change;
    int button = 0;
    const bool isPointer = pointerButton(e.name, button);
    switch (e.kind) {
    case InputEvent::Kind::Hold:
    case InputEvent::Kind::Tap:
        // A pointer button is tapped for "hold" as well as for "tap"; only keys can be held.
        if (isPointer) {
            input.next(Change::tapPointer(button));
        } else {
            Key k = *keyFromName(e.name);
            input.next(e.kind == InputEvent::Kind::Hold ? Change::hold(k) : Change::tap(k));
        }
        break;
    case InputEvent::Kind::Release:
        // Since pointer buttons are never held, releasing one does nothing.
        if (!isPointer) {
            input.next(Change::release(*keyFromName(e.name)));
        }
        break;
    case InputEvent::Kind::Axis:
        input.next(Change::axis(e.name, e.value));
        break;
    case InputEvent::Kind::Button:
        input.next(Change::button(e.name, e.value != 0.0f));
        break;
    case InputEvent::Kind::Click:
        if (targets.click) {
            targets.click(e.name);
        }
        break;
    case InputEvent::Kind::Pointer:
        if (targets.pointer) {
            targets.pointer(e.position);
        }
        break;
    case InputEvent::Kind::Keyboard:
        if (targets.keyboard) {
            targets.keyboard(e.text, e.value != 0.0f);
        }
        break;
    case InputEvent::Kind::GuiKey:
        if (targets.guiKey) {
            targets.guiKey(*keyFromName(e.name));
        }
        break;
    case InputEvent::Kind::Touch:
        if (targets.touch) {
            targets.touch({e.finger, e.phase, e.position});
        }
        break;
    // play deals with waits itself and does not pass them here.
    case InputEvent::Kind::Wait:
        break;
    }
}

} // namespace wb
