#include "engine/scenes/TouchControlsFields.h"

#include "engine/scenes/FieldReaders.h"

#include <array>
#include <initializer_list>

namespace wb {

namespace {

using Corner = ScreenCorner;

// One table serves checkPlace and applyPlace, so a name that passes the check also has a corner to
// assign. Names match exactly: "topleft" is refused. The message in checkPlace spells the names
// out again and has to be kept in step.
constexpr std::array<std::pair<std::string_view, Corner>, 4> kCorners = {{
    {"TopLeft", Corner::TopLeft},
    {"TopRight", Corner::TopRight},
    {"BottomLeft", Corner::BottomLeft},
    {"BottomRight", Corner::BottomRight},
}};

// Refuses misspelt members, which would otherwise be ignored silently: {"radios": 80} gives
// unknown member "radios". A member added to a reader must also be added to the list its check
// passes here.
std::string checkMembers(const Json& v, std::initializer_list<std::string_view> known) {
    for (auto& [name, value] : v.items()) {
        bool ok = false;
        for (std::string_view k : known) {
            ok = ok || name == k;
        }
        if (!ok) {
            return "unknown member \"" + name + "\"";
        }
    }
    return "";
}

// The members every control has: where it sits and how big it is.
std::string checkPlace(const Json& v) {
    if (v.contains("corner")) {
        const Json& c = v["corner"];
        bool ok = false;
        for (const auto& [name, corner] : kCorners) {
            ok = ok || (c.is_string() && c.get<std::string>() == name);
        }
        if (!ok) {
            return "\"corner\" must be TopLeft, TopRight, BottomLeft or BottomRight";
        }
    }
    if (v.contains("offset")) {
        if (std::string e = fieldvalue::checkVector(v["offset"], 2); !e.empty()) {
            return "\"offset\": " + e;
        }
    }
    if (v.contains("radius") && !(v["radius"].is_number() && v["radius"].get<double>() > 0)) {
        return "\"radius\" must be a number above 0";
    }
    return "";
}

template <class Control> void applyPlace(const Json& v, Control& c) {
    if (v.contains("corner")) {
        for (const auto& [name, corner] : kCorners) {
            if (v["corner"].get<std::string>() == name) {
                c.corner = corner;
            }
        }
    }
    if (v.contains("offset")) {
        c.offset = fieldvalue::toVector2(v["offset"]);
    }
    if constexpr (requires { c.radius; }) {
        if (v.contains("radius")) {
            c.radius = v["radius"].get<float>();
        }
    }
}

FieldType stickField() {
    return {
        [](const Json& v, const SceneCheck&) -> std::string {
            // contains() is false on anything but an object, and null has no members to walk, so
            // without this test null would pass as a stick with nothing set.
            if (!v.is_object()) {
                return "expected an object";
            }
            if (std::string e = checkMembers(v, {"corner", "offset", "radius", "forwardKey"});
                !e.empty()) {
                return e;
            }
            if (v.contains("forwardKey") &&
                !(v["forwardKey"].is_string() && keyFromName(v["forwardKey"].get<std::string>()))) {
                return "unknown key " + v["forwardKey"].dump();
            }
            return checkPlace(v);
        },
        [](Component& c, const Json& v, const SceneBuild&) {
            auto& stick = static_cast<TouchControls&>(c).stick;
            applyPlace(v, stick);
            if (v.contains("forwardKey")) {
                stick.forwardKey = keyFromName(v["forwardKey"].get<std::string>());
            }
        }};
}

std::string checkButton(const Json& b) {
    if (!b.is_object()) {
        return "every button is an object";
    }
    if (std::string e =
            checkMembers(b, {"corner", "offset", "radius", "key", "pointer", "button", "label",
                             "toggleKey", "toggleLabel", "group", "opens", "landscape"});
        !e.empty()) {
        return e;
    }
    const int bindings =
        static_cast<int>(b.contains("key")) + static_cast<int>(b.contains("pointer")) +
        static_cast<int>(b.contains("button")) + static_cast<int>(b.contains("opens"));
    if (bindings != 1) {
        return "a button needs exactly one of \"key\", \"pointer\", \"button\" and \"opens\"";
    }
    if (b.contains("toggleKey") && !b.contains("key")) {
        return "\"toggleKey\" alternates with a \"key\"";
    }
    if (b.contains("toggleKey") &&
        !(b["toggleKey"].is_string() && keyFromName(b["toggleKey"].get<std::string>()))) {
        return "unknown key " + b["toggleKey"].dump();
    }
    for (const char* name : {"toggleLabel", "group", "opens"}) {
        if (b.contains(name) && !(b[name].is_string() && !b[name].get<std::string>().empty())) {
            return std::string("\"") + name + "\" must be a text";
        }
    }
    if (b.contains("key") && !(b["key"].is_string() && keyFromName(b["key"].get<std::string>()))) {
        return "unknown key " + b["key"].dump();
    }
    if (b.contains("pointer") && !(b["pointer"].is_number_integer() &&
                                   b["pointer"].get<int>() >= 0 && b["pointer"].get<int>() <= 2)) {
        return "\"pointer\" must be 0, 1 or 2";
    }
    if (b.contains("button") &&
        !(b["button"].is_string() && !b["button"].get<std::string>().empty())) {
        return "\"button\" must be a name";
    }
    if (b.contains("label") && !b["label"].is_string()) {
        return "\"label\" must be a text";
    }
    if (b.contains("landscape")) {
        const Json& l = b["landscape"];
        if (!l.is_object() || !l.contains("offset")) {
            return "\"landscape\" is {\"corner\": ..., \"offset\": [x, y]}";
        }
        if (std::string e = checkMembers(l, {"corner", "offset"}); !e.empty()) {
            return "\"landscape\": " + e;
        }
        if (std::string e = checkPlace(l); !e.empty()) {
            return "\"landscape\": " + e;
        }
    }
    return checkPlace(b);
}

FieldType buttonsField() {
    return {[](const Json& v, const SceneCheck&) -> std::string {
                if (!v.is_array()) {
                    return "expected a list of buttons";
                }
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (std::string e = checkButton(v[i]); !e.empty()) {
                        return "button " + std::to_string(i) + ": " + e;
                    }
                }
                return "";
            },
            [](Component& c, const Json& v, const SceneBuild&) {
                auto& buttons = static_cast<TouchControls&>(c).buttons;
                buttons.clear();
                for (const Json& b : v) {
                    TouchControls::Button button;
                    applyPlace(b, button);
                    if (b.contains("key")) {
                        button.binding.key = keyFromName(b["key"].get<std::string>());
                    } else if (b.contains("pointer")) {
                        button.binding.pointer = b["pointer"].get<int>();
                    } else if (b.contains("button")) {
                        button.binding.button = b["button"].get<std::string>();
                    }
                    if (b.contains("toggleKey")) {
                        button.toggleKey = keyFromName(b["toggleKey"].get<std::string>());
                    }
                    button.label = b.value("label", std::string());
                    button.toggleLabel = b.value("toggleLabel", std::string());
                    button.group = b.value("group", std::string());
                    button.opens = b.value("opens", std::string());
                    if (b.contains("landscape")) {
                        TouchControls::Button::Place p;
                        p.corner = button.corner;
                        applyPlace(b["landscape"], p);
                        button.landscape = p;
                    }
                    buttons.push_back(std::move(button));
                }
            }};
}

} // namespace

// The member pointer serves only to pick this overload; the reader writes to stick directly.
FieldType fieldFor(TouchControls::Stick TouchControls::*) {
    return stickField();
}

FieldType fieldFor(std::vector<TouchControls::Button> TouchControls::*) {
    return buttonsField();
}

} // namespace wb
