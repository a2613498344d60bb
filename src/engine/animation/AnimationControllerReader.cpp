#include "engine/animation/AnimationControllerReader.h"

#include "engine/files/JsonFile.h"
#include "platform/components/AnimationParameter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

namespace wb {

namespace {

using Json = nlohmann::json;

// Needs an object: on an array, items() would give the indices as keys. `bad` gets the first key
// that is not listed and stays untouched on success.
bool onlyMembers(const Json& j, std::initializer_list<std::string_view> known, std::string& bad) {
    for (auto& [key, value] : j.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            bad = key;
            return false;
        }
    }
    return true;
}

// A finite, non-negative number of seconds (or a speed) in a float.
bool seconds(const Json& j, float& out) {
    if (!j.is_number()) {
        return false;
    }
    const double v = j.get<double>();
    // The range is tested as a double, before narrowing. 1e6 itself still passes, and on failure
    // `out` keeps its value.
    if (!std::isfinite(v) || v < 0 || v > 1e6) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// Only the exact spellings match, so "=" is refused. `op` changes only on success.
bool compareOp(const Json& j, CompareOp& op) {
    static const std::pair<const char*, CompareOp> ops[] = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual}};
    if (!j.is_string()) {
        return false;
    }
    for (const auto& [name, o] : ops) {
        if (j.get_ref<const std::string&>() == name) {
            op = o;
            return true;
        }
    }
    return false;
}

struct Reader {
    const Json& doc;
    const ModelAsset& model;
    AnimationController& out;
    std::string error;
    // Each state's index by its name, as the states are read: every name a transition, an exit
    // or the start gives is looked up once, whatever the number of states.
    std::unordered_map<std::string, int> stateOfName{};
    // The model's clips by name alike (the first of a name, as ModelAsset::findClip).
    std::unordered_map<std::string_view, int> clipOfName{};

    int clipNamed(const std::string& name) {
        if (clipOfName.empty()) {
            for (std::size_t i = model.clips.size(); i-- > 0;) {
                clipOfName.insert_or_assign(model.clips[i].name, static_cast<int>(i));
            }
        }
        auto it = clipOfName.find(name);
        return it == clipOfName.end() ? -1 : it->second;
    }

    // Returns false so that a check can record its message and leave in one statement.
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }

    int stateNamed(const Json& j, const std::string& where) {
        if (!j.is_string()) {
            fail(where + ": expected a state's name");
            return -1;
        }
        const std::string& name = j.get_ref<const std::string&>();
        if (auto it = stateOfName.find(name); it != stateOfName.end()) {
            return it->second;
        }
        fail(where + ": no state \"" + name + "\"");
        return -1;
    }

    bool readState(const Json& j, std::size_t index) {
        const std::string where = "state " + std::to_string(index);
        std::string bad;
        if (!j.is_object()) {
            return fail(where + ": expected an object");
        }
        if (!onlyMembers(j,
                         {"name", "clip", "speed", "strideSpeed", "loop", "interruptible", "exit",
                          "exitFade", "events"},
                         bad)) {
            return fail(where + ": unknown member \"" + bad + "\"");
        }
        ControllerState s;
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
            return fail(where + ": every state needs a name");
        }
        s.name = j["name"].get<std::string>();
        if (!stateOfName.emplace(s.name, static_cast<int>(out.states.size())).second) {
            return fail("state \"" + s.name + "\" is named twice");
        }
        if (!j.contains("clip") || !j["clip"].is_string()) {
            return fail("state \"" + s.name + "\": every state needs a clip");
        }
        s.clip = clipNamed(j["clip"].get_ref<const std::string&>());
        if (s.clip < 0) {
            return fail("state \"" + s.name + "\": the model has no clip \"" +
                        j["clip"].get<std::string>() + "\"");
        }
        s.length = model.clips[static_cast<std::size_t>(s.clip)].duration;
        if (j.contains("speed") && (!seconds(j["speed"], s.speed) || s.speed <= 0)) {
            return fail("state \"" + s.name + "\": \"speed\" must be a positive number");
        }
        if (j.contains("strideSpeed") &&
            (!seconds(j["strideSpeed"], s.strideSpeed) || s.strideSpeed <= 0)) {
            return fail("state \"" + s.name +
                        "\": \"strideSpeed\" must be a positive number (units per second)");
        }
        for (const char* flag : {"loop", "interruptible"}) {
            if (j.contains(flag) && !j[flag].is_boolean()) {
                return fail("state \"" + s.name + "\": \"" + flag + "\" must be true or false");
            }
        }
        s.loop = j.value("loop", true);
        s.interruptible = j.value("interruptible", true);
        if (s.strideSpeed > 0 && !s.loop) {
            return fail("state \"" + s.name + "\": only a looping clip has a stride");
        }
        out.hasStrides = out.hasStrides || s.strideSpeed > 0;
        if (s.loop && s.length <= 0) {
            return fail("state \"" + s.name + "\": a looping clip needs a length");
        }
        if (j.contains("exitFade") && !seconds(j["exitFade"], s.exitFade)) {
            return fail("state \"" + s.name + "\": \"exitFade\" must be seconds");
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) {
                return fail("state \"" + s.name + "\": \"events\" must be a list");
            }
            for (const Json& e : j["events"]) {
                ControllerEvent ev;
                if (!e.is_object() || !onlyMembers(e, {"time", "name", "reach"}, bad) ||
                    !e.contains("time") || !seconds(e["time"], ev.time) || ev.time > s.length ||
                    !e.contains("name") || !e["name"].is_string() ||
                    (e.contains("reach") && (!seconds(e["reach"], ev.reach) || ev.reach <= 0))) {
                    return fail("state \"" + s.name +
                                "\": an event is {\"time\": seconds within the clip, \"name\": "
                                "text} and, for a hit, \"reach\": metres above 0");
                }
                ev.name = e["name"].get<std::string>();
                s.events.push_back(std::move(ev));
            }
            std::stable_sort(s.events.begin(), s.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        out.states.push_back(std::move(s));
        return true;
    }

    bool readTransition(const Json& j, std::size_t index) {
        const std::string where = "transition " + std::to_string(index);
        std::string bad;
        if (!j.is_object()) {
            return fail(where + ": expected an object");
        }
        if (!onlyMembers(j, {"from", "to", "when", "grounded", "airborne", "fade"}, bad)) {
            return fail(where + ": unknown member \"" + bad + "\"");
        }
        ControllerTransition t;
        if (!j.contains("from")) {
            return fail(where + ": needs \"from\" (a state, a list of states or \"*\")");
        }
        const Json& from = j["from"];
        // Only a lone "*" means any state; inside a list it is looked up as a state's name.
        if (from.is_string() && from.get<std::string>() == "*") {
            t.fromAny = true;
        } else if (from.is_array()) {
            for (const Json& f : from) {
                const int s = stateNamed(f, where + " \"from\"");
                if (s < 0) {
                    return false;
                }
                t.from.push_back(s);
            }
        } else {
            const int s = stateNamed(from, where + " \"from\"");
            if (s < 0) {
                return false;
            }
            t.from.push_back(s);
        }
        if (!j.contains("to")) {
            return fail(where + ": needs \"to\"");
        }
        t.to = stateNamed(j["to"], where + " \"to\"");
        if (t.to < 0) {
            return false;
        }
        if (j.contains("when")) {
            if (!j["when"].is_array()) {
                return fail(where + ": \"when\" is a list of [parameter, operator, integer]");
            }
            for (const Json& c : j["when"]) {
                ControllerCondition cond;
                // The size is tested before the elements are indexed. The value must be written as
                // an integer: 3 passes, 3.0 does not.
                if (!c.is_array() || c.size() != 3 || !c[0].is_string() ||
                    !compareOp(c[1], cond.op) || !c[2].is_number_integer() ||
                    c[2].get<long long>() < INT32_MIN || c[2].get<long long>() > INT32_MAX) {
                    return fail(where + ": \"when\" is a list of [parameter, operator, integer]");
                }
                // The condition keeps the key made from the parameter's name, not the name itself.
                cond.parameter = AnimationParameter::keyFor(c[0].get<std::string>());
                cond.value = c[2].get<int>();
                t.when.push_back(cond);
            }
        }
        if (j.contains("grounded")) {
            if (!j["grounded"].is_boolean()) {
                return fail(where + ": \"grounded\" must be true or false");
            }
            t.grounded = j["grounded"].get<bool>() ? 1 : 0;
        }
        if (j.contains("airborne")) {
            // `grounded` is zero or more here only if the file gave it, so even "grounded": false
            // beside "airborne" is refused.
            if (t.grounded >= 0 || !seconds(j["airborne"], t.airborneFor)) {
                return fail(where + ": \"airborne\" is seconds off the ground (and no "
                                    "\"grounded\" beside it)");
            }
            // Being airborne is the "not grounded" test plus a time: "airborne": 0.2 ends up as
            // grounded 0 with airborneFor 0.2.
            t.grounded = 0;
        }
        if (j.contains("fade") && !seconds(j["fade"], t.fade)) {
            return fail(where + ": \"fade\" must be seconds");
        }
        out.transitions.push_back(std::move(t));
        return true;
    }

    bool read() {
        std::string bad;
        if (!doc.is_object()) {
            return fail("expected an object");
        }
        if (!onlyMembers(doc, {"model", "start", "states", "transitions"}, bad)) {
            return fail("unknown member \"" + bad + "\"");
        }
        if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
            return fail("\"states\" must list at least one state");
        }
        const Json& states = doc["states"];
        if (states.size() > kMaxControllerStates) {
            return fail("more than " + std::to_string(kMaxControllerStates) +
                        " states (the most a controller may have)");
        }
        out.states.reserve(states.size());
        stateOfName.reserve(states.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (!readState(states[i], i)) {
                return false;
            }
        }
        out.start = doc.contains("start") ? stateNamed(doc["start"], "\"start\"") : 0;
        if (out.start < 0) {
            return false;
        }
        for (std::size_t i = 0; i < states.size(); ++i) {
            ControllerState& s = out.states[i];
            s.exit = out.start;
            if (states[i].contains("exit")) {
                s.exit = stateNamed(states[i]["exit"], "state \"" + s.name + "\" \"exit\"");
                if (s.exit < 0) {
                    return false;
                }
            }
        }
        if (doc.contains("transitions")) {
            if (!doc["transitions"].is_array()) {
                return fail("\"transitions\" must be a list");
            }
            const Json& ts = doc["transitions"];
            if (ts.size() > kMaxControllerTransitions) {
                return fail("more than " + std::to_string(kMaxControllerTransitions) +
                            " transitions (the most a controller may have)");
            }
            out.transitions.reserve(ts.size());
            for (std::size_t i = 0; i < ts.size(); ++i) {
                if (!readTransition(ts[i], i)) {
                    return false;
                }
            }
        }
        return true;
    }
};

} // namespace

std::shared_ptr<AnimationController> AnimationControllerReader::read(std::string_view text,
                                                                     const ModelLoader& loadModel,
                                                                     std::string& error) {
    Json doc;
    if (!parseBoundedJson(text, doc, error)) {
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("model") || !doc["model"].is_string()) {
        error = "needs \"model\", the path of the model whose clips it plays";
        return nullptr;
    }
    auto controller = std::make_shared<AnimationController>();
    controller->modelPath = doc["model"].get<std::string>();
    controller->model = loadModel(controller->modelPath);
    if (!controller->model) {
        error = "no model \"" + controller->modelPath + "\"";
        return nullptr;
    }
    Reader r{doc, *controller->model, *controller, {}};
    if (!r.read()) {
        error = r.error;
        return nullptr;
    }
    return controller;
}

} // namespace wb
