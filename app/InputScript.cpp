#include "app/InputScript.h"

#include "engine/files/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace wb {

namespace {

using nlohmann::json;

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
    out = v.get<double>();
    return out >= -limit && out <= limit;
}

// A script position or pointer coordinate, in screen pixels: far beyond any screen is a mistake.
constexpr double kMaxPixels = 1e6;

bool pointerButton(const std::string& name, int& button) {
    if (name.size() == 8 && name.compare(0, 7, "Pointer") == 0 && name[7] >= '0' &&
        name[7] <= '2') {
        button = name[7] - '0';
        return true;
    }
    return false;
}

bool readKeys(const json& list, InputEvent::Kind kind, std::uint64_t frame,
              std::vector<InputEvent>& out, std::string& error) {
    if (!list.is_array()) {
        error = "expected a list of key names";
        return false;
    }
    for (const json& k : list) {
        int button = 0;
        if (!k.is_string() ||
            (!keyFromName(k.get<std::string>()) && !pointerButton(k.get<std::string>(), button))) {
            error = "unknown key " + k.dump();
            return false;
        }
        InputEvent e = event(frame, kind);
        e.name = k.get<std::string>();
        out.push_back(std::move(e));
    }
    return true;
}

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

// {"id": 1, "down": [x, y]} with exactly one of "down", "move" and "up".
bool readTouch(const json& v, InputEvent& e, std::string& error) {
    if (!v.is_object() || !v.contains("id") || !v["id"].is_number_unsigned() ||
        v["id"].get<std::uint64_t>() > 1000) {
        error = "\"touch\" needs \"id\": a whole number from 0 to 1000";
        return false;
    }
    e.finger = v["id"].get<int>();
    int phases = 0;
    for (auto& [name, value] : v.items()) {
        if (name == "id") {
            continue;
        }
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
    if (phases != 1) {
        error = "\"touch\" needs exactly one of \"down\", \"move\" and \"up\"";
        return false;
    }
    return true;
}

// Reads one condition object of a wait.
bool readCondition(const json& c, WaitCondition& out, std::string& error) {
    if (!c.is_object() || c.size() != 1) {
        error = "a wait condition is an object with one key";
        return false;
    }
    const auto first = c.begin();
    const std::string kind = first.key();
    const json& value = first.value();
    out.kind = kind;
    if (kind == "active" || kind == "scene" || kind == "drawnText" || kind == "drawnTexture" ||
        kind == "ad") {
        if (!value.is_string()) {
            error = "\"" + kind + "\" expects a text";
            return false;
        }
        out.name = value.get<std::string>();
        return true;
    }
    if (kind == "pref" || kind == "adExtra") {
        if (!value.is_object() || value.size() != 1) {
            error = "\"" + kind + "\" expects an object with one key";
            return false;
        }
        const auto entry = value.begin();
        const std::string name = entry.key();
        const json& v = entry.value();
        out.name = name;
        // Preferences hold ints: a number beyond one could never match.
        if (kind == "pref" && v.is_number_integer() && v.get<double>() >= INT_MIN &&
            v.get<double>() <= INT_MAX) {
            out.number = v.get<long>();
            return true;
        }
        if (kind == "adExtra" && v.is_string()) {
            out.text = v.get<std::string>();
            return true;
        }
        error = "bad value for \"" + name + "\"";
        return false;
    }
    error = "unknown wait condition \"" + kind + "\"";
    return false;
}

} // namespace

std::string WaitCondition::describe() const {
    if (kind == "pref") {
        return "pref " + name + " = " + std::to_string(number);
    }
    if (kind == "adExtra") {
        return "an ad request with " + name + " = \"" + text + "\"";
    }
    if (kind == "ad") {
        return "ad " + name;
    }
    return kind + " \"" + name + "\"";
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
    events_.clear();
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const json& ev = doc[i];
        std::string where = "event " + std::to_string(i) + ": ";
        if (!ev.is_object()) {
            error = where + "expected an object";
            return false;
        }
        std::uint64_t frame = 0;
        if (ev.contains("frame") && ev["frame"].is_number_unsigned()) {
            frame = ev["frame"].get<std::uint64_t>();
            if (frame > kMaxScriptFrame) {
                error = where + "\"frame\" is out of range (at most " +
                        std::to_string(kMaxScriptFrame) + ")";
                return false;
            }
        } else if (ev.contains("time") && ev["time"].is_number() && ev["time"].get<double>() >= 0) {
            // Frame k starts at k * frameTime: the first frame starting at or after the time.
            // Checked as a double first: converting a too large one to an integer is undefined.
            const double at = std::ceil(ev["time"].get<double>() / frameTime - 1e-6);
            if (!(at <= static_cast<double>(kMaxScriptFrame))) {
                error = where + "\"time\" is out of range (at most frame " +
                        std::to_string(kMaxScriptFrame) + ")";
                return false;
            }
            frame = at > 0 ? static_cast<std::uint64_t>(at) : 0;
        } else {
            error = where + "needs \"frame\" (a whole number) or \"time\" (seconds)";
            return false;
        }
        bool acted = false;
        float within = 10.0f;
        if (ev.contains("within")) {
            // Bounded before the float conversion, which is undefined for a too large number.
            if (!ev["within"].is_number() || ev["within"].get<double>() < 0 ||
                ev["within"].get<double>() > 1e9 || !ev.contains("wait")) {
                error = where + "\"within\" takes seconds, beside a \"wait\"";
                return false;
            }
            within = ev["within"].get<float>();
        }
        for (auto& [key, value] : ev.items()) {
            if (key == "frame" || key == "time" || key == "within") {
                continue;
            }
            acted = true;
            std::string err;
            if (key == "hold" || key == "release" || key == "tap") {
                auto kind = key == "hold"      ? InputEvent::Kind::Hold
                            : key == "release" ? InputEvent::Kind::Release
                                               : InputEvent::Kind::Tap;
                if (!readKeys(value, kind, frame, events_, err)) {
                    error = where + err;
                    return false;
                }
            } else if (key == "axis" || key == "button") {
                if (!value.is_object()) {
                    error = where + "\"" + key + "\" expects an object";
                    return false;
                }
                for (auto& [name, v] : value.items()) {
                    InputEvent e = event(frame, key == "axis" ? InputEvent::Kind::Axis
                                                              : InputEvent::Kind::Button);
                    e.name = name;
                    double axisValue = 0;
                    if (key == "axis" && boundedNumber(v, 1e30, axisValue)) {
                        // Axes read in [-1, 1]; clamped here so the float conversion is exact.
                        e.value = static_cast<float>(std::clamp(axisValue, -1.0, 1.0));
                    } else if (key == "button" && v.is_boolean()) {
                        e.value = v.get<bool>() ? 1.0f : 0.0f;
                    } else {
                        error = where + "bad value for \"" + name + "\"";
                        return false;
                    }
                    events_.push_back(std::move(e));
                }
            } else if (key == "click" && value.is_string()) {
                InputEvent e = event(frame, InputEvent::Kind::Click);
                e.name = value.get<std::string>();
                events_.push_back(std::move(e));
            } else if (key == "pointer") {
                double x = 0;
                double y = 0;
                if (!value.is_array() || value.size() != 2 ||
                    !boundedNumber(value[0], kMaxPixels, x) ||
                    !boundedNumber(value[1], kMaxPixels, y)) {
                    error = where + "\"pointer\" expects [x, y], pixels within a million";
                    return false;
                }
                InputEvent e = event(frame, InputEvent::Kind::Pointer);
                e.position = {static_cast<float>(x), static_cast<float>(y)};
                events_.push_back(std::move(e));
            } else if (key == "keyboard") {
                if (!value.is_object()) {
                    error = where + "\"keyboard\" expects {\"text\": \"...\", \"done\": true}";
                    return false;
                }
                InputEvent e = event(frame, InputEvent::Kind::Keyboard);
                for (auto& [part, v] : value.items()) {
                    if (part == "text" && v.is_string()) {
                        e.text = v.get<std::string>();
                    } else if (part == "done" && v.is_boolean()) {
                        e.value = v.get<bool>() ? 1.0f : 0.0f;
                    } else {
                        error = where + "\"keyboard\".\"" + part + "\": " +
                                (part == "text"   ? "expected a text"
                                 : part == "done" ? "expected true or false"
                                                  : "unknown field");
                        return false;
                    }
                }
                events_.push_back(std::move(e));
            } else if (key == "touch") {
                InputEvent e = event(frame, InputEvent::Kind::Touch);
                if (!readTouch(value, e, err)) {
                    error = where + err;
                    return false;
                }
                events_.push_back(std::move(e));
            } else if (key == "gui_key" && value.is_string() &&
                       keyFromName(value.get<std::string>())) {
                InputEvent e = event(frame, InputEvent::Kind::GuiKey);
                e.name = value.get<std::string>();
                events_.push_back(std::move(e));
            } else if (key == "wait") {
                InputEvent e = event(frame, InputEvent::Kind::Wait);
                e.value = within;
                const json list = value.is_array() ? value : json::array({value});
                for (const json& c : list) {
                    WaitCondition condition;
                    if (!readCondition(c, condition, err)) {
                        error = where + err;
                        return false;
                    }
                    e.anyOf.push_back(std::move(condition));
                }
                if (e.anyOf.empty()) {
                    error = where + "a wait needs a condition";
                    return false;
                }
                events_.push_back(std::move(e));
            } else {
                error = where + "unknown or malformed \"" + key + "\"";
                return false;
            }
        }
        if (!acted) {
            error = where + "does nothing";
            return false;
        }
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

void InputScript::play(ScriptedInput& input, const InputTargets& targets, float frameTime) {
    while (next_ < events_.size() && events_[next_].frame <= scriptFrame_) {
        const InputEvent& e = events_[next_];
        if (e.kind != InputEvent::Kind::Wait) {
            act(e, input, targets);
            ++next_;
            continue;
        }
        const bool met =
            targets.holds && std::any_of(e.anyOf.begin(), e.anyOf.end(),
                                         [&](const WaitCondition& c) { return targets.holds(c); });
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

void InputScript::act(const InputEvent& e, ScriptedInput& input,
                      const InputTargets& targets) const {
    using Change = ScriptedInput::Change;
    int button = 0;
    const bool isPointer = pointerButton(e.name, button);
    switch (e.kind) {
    case InputEvent::Kind::Hold:
    case InputEvent::Kind::Tap:
        if (isPointer) {
            input.next(Change::tapPointer(button));
        } else {
            Key k = *keyFromName(e.name);
            input.next(e.kind == InputEvent::Kind::Hold ? Change::hold(k) : Change::tap(k));
        }
        break;
    case InputEvent::Kind::Release:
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
    case InputEvent::Kind::Wait:
        break;
    }
}

} // namespace wb
