#include "app/Trace.h"

#include "hunt/HuntTarget.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/LightSource.h"
#include "platform/components/SoundSource.h"
#include "platform/text/FloatText.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiTextField.h"
#include "round/Round.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wb {

namespace {

// JSON has no NaN or infinity, so both become null and the line stays parseable.
void number(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buffer[32];
    auto [end, error] = writeShortest(buffer, buffer + sizeof buffer, v);
    out.append(buffer, error == std::errc() ? end : buffer);
}

void text(std::string& out, const std::string& s) {
    // Serializing through the library gives the quotes and escapes. Invalid UTF-8 is replaced
    // rather than thrown on, and other non-ASCII text is kept as it is.
    out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void vector3(std::string& out, Vector3 v) {
    out += '[';
    number(out, v.x);
    out += ',';
    number(out, v.y);
    out += ',';
    number(out, v.z);
    out += ']';
}

std::string stateOf(SceneObject& o) {
    std::string s = o.activeSelf() ? "{\"active\":true,\"p\":" : "{\"active\":false,\"p\":";
    vector3(s, o.transform().position());
    s += ",\"e\":";
    vector3(s, o.transform().localEulerAngles());
    if (auto* anim = o.getComponent<AnimationStateMachine>()) {
        s += ",\"params\":{";
        bool firstParam = true;
        for (const auto& [name, value] : anim->parameters()) {
            s += firstParam ? "" : ",";
            firstParam = false;
            text(s, name);
            s += ':';
            s += std::to_string(value);
        }
        s += '}';
        if (!anim->stateName().empty()) {
            s += ",\"anim\":{\"state\":";
            text(s, std::string(anim->stateName()));
            s += ",\"time\":";
            number(s, anim->stateTime());
            s += '}';
        }
    }
    if (auto* light = o.getComponent<LightSource>()) {
        s += light->enabled() ? ",\"light\":true" : ",\"light\":false";
    }
    if (auto* sound = o.getComponent<SoundSource>()) {
        s += sound->isPlaying() ? ",\"sound\":true" : ",\"sound\":false";
    }
    if (auto* target = o.getComponent<HuntTarget>()) {
        s += ",\"target\":{\"state\":\"";
        s += target->stateName();
        s += "\"}";
    }
    if (auto* round = o.getComponent<Round>()) {
        s += ",\"round\":{\"state\":\"";
        s += Round::stateName(round->state());
        s += "\",\"left\":";
        number(s, round->secondsLeft());
        s += ",\"score\":";
        s += std::to_string(round->score());
        s += ",\"of\":";
        s += std::to_string(round->total());
        s += '}';
    }
    if (auto* field = o.getComponent<UiTextField>()) {
        s += ",\"text\":";
        text(s, field->text);
        s += field->isEditing() ? ",\"editing\":true" : ",\"editing\":false";
    }
    s += '}';
    return s;
}

const char* kindName(GuiDrawKind kind) {
    switch (kind) {
    case GuiDrawKind::Texture:
        return "texture";
    case GuiDrawKind::Label:
        return "label";
    case GuiDrawKind::TextField:
        return "field";
    case GuiDrawKind::Button:
        return "button";
    }
    return "?";
}

std::string drawsOf(const RecordingGui& gui) {
    std::string s = "[";
    bool firstDraw = true;
    for (const GuiDraw& d : gui.repaintDraws()) {
        s += firstDraw ? "[\"" : ",[\"";
        firstDraw = false;
        s += kindName(d.kind);
        // The corners are reduced to their bounding box, written as left, top, width and height:
        // corners spanning x 10 to 30 and y 5 to 20 give [10,5,20,15]. A rotated draw therefore
        // shows only its extent.
        float x0 = d.corners[0].x, x1 = x0, y0 = d.corners[0].y, y1 = y0;
        for (const Vector2& c : d.corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        s += "\",[";
        number(s, x0);
        s += ',';
        number(s, y0);
        s += ',';
        number(s, x1 - x0);
        s += ',';
        number(s, y1 - y0);
        s += "],";
        if (d.texture != nullptr) {
            text(s, d.texture->path);
        } else {
            s += "null";
        }
        s += ',';
        text(s, d.text);
        s += ']';
    }
    s += ']';
    return s;
}

} // namespace

// An existing file is emptied. The GUI is kept as a plain pointer, so it must outlive the writes;
// null leaves the "gui" key out.
bool Trace::open(const std::string& path, const RecordingGui* gui) {
    file_ = std::fopen(path.c_str(), "w");
    gui_ = gui;
    return file_ != nullptr;
}

Trace::~Trace() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::string Trace::line(World& world, const RecordingGui* gui) {
    std::string out =
        "{\"frame\":" + std::to_string(world.services().clock().frameCount()) + ",\"time\":";
    number(out, world.services().clock().gameTime());

    if (first_ || world.currentName() != scene_) {
        scene_ = world.currentName();
        out += ",\"scene\":";
        text(out, scene_);
    }

    // Paths of this frame, in scene order (parents before children).
    std::unordered_map<const SceneObject*, std::string> paths;
    // Counts how often each path came up in this frame, to tell siblings of the same name apart.
    std::unordered_map<std::string, int> taken;
    std::unordered_map<std::string, std::string> now;
    std::string changed;
    world.forEachObject([&](SceneObject& o) {
        const Transform* parent = o.transform().parent();
        std::string path = o.name();
        if (parent != nullptr) {
            // The parent's path is looked up rather than rebuilt, so it includes any suffix the
            // parent got. This relies on parents being visited first; a parent not yet seen would
            // leave the bare name.
            if (auto it = paths.find(&parent->object()); it != paths.end()) {
                path = it->second;
                path += '/';
                path += o.name();
            }
        }
        // The first of several equal paths stays plain and later ones are numbered: two objects
        // "B" under "A" become "A/B" and "A/B#2", and a child "C" of the second is "A/B#2/C". The
        // number follows visiting order, so it can pass to another object when a sibling goes.
        if (int n = ++taken[path]; n > 1) {
            path += '#';
            path += std::to_string(n);
        }
        paths.emplace(&o, path);
        std::string state = stateOf(o);
        auto last = objects_.find(path);
        // A path not remembered is new, and on the first line that is every object.
        if (last == objects_.end() || last->second != state) {
            changed += changed.empty() ? "" : ",";
            text(changed, path);
            changed += ':';
            changed += state;
        }
        now.emplace(std::move(path), std::move(state));
        return true;
    });
    if (!changed.empty()) {
        out += ",\"objects\":{";
        out += changed;
        out += '}';
    }
    std::vector<std::string> gone;
    // This must run before objects_ is replaced below, as it needs the previous frame's paths. A
    // renamed or reparented object shows up here under its old path and above under its new one.
    for (const auto& [path, state] : objects_) {
        if (!now.contains(path)) {
            gone.push_back(path);
        }
    }
    if (!gone.empty()) {
        // The map's iteration order is unspecified, so sorting keeps the output the same from run
        // to run.
        std::sort(gone.begin(), gone.end());
        out += ",\"gone\":[";
        for (std::size_t i = 0; i < gone.size(); ++i) {
            out += i ? "," : "";
            text(out, gone[i]);
        }
        out += ']';
    }
    objects_ = std::move(now);

    // Held as finished JSON: bare null for no selection, a quoted path otherwise, so an object
    // named "null" stays distinct. A selected object that the walk did not visit also counts as
    // null.
    std::string selected = "null";
    if (UiEventSystem* events = UiEventSystem::current(world)) {
        if (SceneObject* s = events->currentSelected()) {
            if (auto it = paths.find(s); it != paths.end()) {
                selected.clear();
                text(selected, it->second);
            }
        }
    }
    if (first_ || selected != selected_) {
        selected_ = selected;
        out += ",\"selected\":";
        out += selected;
    }

    if (gui != nullptr) {
        std::string draws = drawsOf(*gui);
        // The draw list is compared as a whole, so one moved draw writes the full list again.
        if (first_ || draws != gui_draws_) {
            out += ",\"gui\":";
            out += draws;
            gui_draws_ = std::move(draws);
        }
    }
    first_ = false;
    out += '}';
    return out;
}

void Trace::write(World& world) {
    // Without an open file no line is built, so nothing is remembered either.
    if (file_ == nullptr) {
        return;
    }
    std::string text = line(world, gui_);
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
}

} // namespace wb
