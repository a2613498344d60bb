#include "engine/input/ScriptedInput.h"

namespace wb {

void ScriptedInput::at(std::uint64_t frame, Change change) {
    scheduled_[frame].push_back(std::move(change));
    idle_ = false;
}

void ScriptedInput::startFrame(std::uint64_t frame) {
    // Any change applied counts, even one that leaves things as they were.
    still_ = !(pressed_.any() || released_.any() || pointerPressed_.any()) && pending_.empty();
    pressed_.reset();
    released_.reset();
    pointerPressed_.reset();
    if (auto it = scheduled_.empty() ? scheduled_.end() : scheduled_.find(frame);
        it != scheduled_.end()) {
        still_ = still_ && it->second.empty();
        for (const Change& c : it->second) {
            apply(c);
        }
        scheduled_.erase(it);
    }
    if (!pending_.empty()) {
        for (const Change& c : pending_) {
            apply(c);
        }
        pending_.clear();
    }
    // A change scheduled for a later frame (or one long past, never applied) keeps it busy.
    idle_ = !(pressed_.any() || released_.any() || pointerPressed_.any()) && scheduled_.empty();
}

void ScriptedInput::apply(const Change& c) {
    switch (c.kind) {
    case Change::Kind::Hold:
        if (!held_[index(c.key)]) {
            pressed_[index(c.key)] = true;
        }
        held_[index(c.key)] = true;
        break;
    case Change::Kind::Release:
        if (held_[index(c.key)]) {
            released_[index(c.key)] = true;
        }
        held_[index(c.key)] = false;
        break;
    case Change::Kind::Tap:
        // A key already held cannot go down again: it stays held and nothing changes.
        if (!held_[index(c.key)]) {
            pressed_[index(c.key)] = true;
            released_[index(c.key)] = true;
        }
        break;
    case Change::Kind::PointerTap:
        if (c.pointer >= 0 && c.pointer < 3) {
            pointerPressed_[c.pointer] = true;
        }
        break;
    case Change::Kind::Axis: {
        // A value of 1.5 is stored as 1 and -3 as -1.
        float v = c.value < -1.0f ? -1.0f : (c.value > 1.0f ? 1.0f : c.value);
        for (auto& a : axes_) {
            if (a.first == c.name) {
                a.second = v;
                return;
            }
        }
        axes_.emplace_back(c.name, v);
        break;
    }
    case Change::Kind::Button:
        for (auto& b : buttons_) {
            if (b.first == c.name) {
                b.second = c.value != 0.0f;
                return;
            }
        }
        buttons_.emplace_back(c.name, c.value != 0.0f);
        break;
    }
}

float ScriptedInput::readAxis(std::string_view name) const {
    for (auto& a : axes_) {
        if (a.first == name) {
            return a.second;
        }
    }
    return 0.0f;
}

float ScriptedInput::readAxisOf(const InputName& name) const {
    // Axes are only ever added to the list, so a place found once stays right.
    if (int at = name.placeIn(sourceId_); at >= 0) {
        return axes_[static_cast<std::size_t>(at)].second;
    }
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].first == name.name()) {
            name.remember(sourceId_, static_cast<int>(i));
            return axes_[i].second;
        }
    }
    // A name that isn't found is not remembered, so an axis added in a later frame is still found.
    return 0.0f;
}

bool ScriptedInput::readButtonHeld(std::string_view name) const {
    for (auto& b : buttons_) {
        if (b.first == name) {
            return b.second;
        }
    }
    return false;
}

} // namespace wb
