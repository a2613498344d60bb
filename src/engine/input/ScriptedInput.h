#pragma once
// Input driven by a script: changes are queued for a frame and take effect at its start.
// A tap is a press and a release within one frame: both tests are true in that frame, and the
// key is not held in it. That is the script's own frame-exact tool (a device's or a finger's tap
// shorter than a frame is held for its frame instead, see KeyStates); a script that wants the
// held tests to see a key holds it and releases it a frame later. A tap on a key the script
// already holds leaves it held, with neither test true.

#include "engine/input/InputFeed.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace wb {

class ScriptedInput : public InputFeed {
public:
    struct Change {
        enum class Kind { Hold, Release, Tap, PointerTap, Axis, Button } kind = Kind::Hold;
        Key key = Key::Count;
        int pointer = 0;
        std::string name;
        float value = 0;

        static Change hold(Key k) { return {Kind::Hold, k, 0, {}, 0}; }
        static Change release(Key k) { return {Kind::Release, k, 0, {}, 0}; }
        static Change tap(Key k) { return {Kind::Tap, k, 0, {}, 0}; }
        static Change tapPointer(int button) {
            return {Kind::PointerTap, Key::Count, button, {}, 0};
        }
        static Change axis(std::string n, float v) {
            return {Kind::Axis, Key::Count, 0, std::move(n), v};
        }
        static Change button(std::string n, bool held) {
            return {Kind::Button, Key::Count, 0, std::move(n), held ? 1.0f : 0.0f};
        }
    };

    // Queues a change for frame `frame` (or, without a frame, for the next frame begun).
    void at(std::uint64_t frame, Change change);
    void next(Change change) {
        pending_.push_back(std::move(change));
        idle_ = false;
    }

    // Shorthands that queue for the next frame.
    void hold(Key k) { next(Change::hold(k)); }
    void release(Key k) { next(Change::release(k)); }
    void tap(Key k) { next(Change::tap(k)); }
    void tapPointer(int button) { next(Change::tapPointer(button)); }
    void setAxis(std::string name, float v) { next(Change::axis(std::move(name), v)); }
    void setButton(std::string name, bool held) { next(Change::button(std::move(name), held)); }

    bool readKeyHeld(Key key) const override { return held_[index(key)]; }
    bool readKeyPressed(Key key) const override { return pressed_[index(key)]; }
    bool readKeyReleased(Key key) const override { return released_[index(key)]; }
    bool readAnyPressed() const override { return pressed_.any() || pointerPressed_.any(); }
    bool readPointerPressed(int button) const override {
        return button >= 0 && button < 3 && pointerPressed_[button];
    }
    float readAxis(std::string_view name) const override;
    float readAxisOf(const InputName& name) const override;
    bool readButtonHeld(std::string_view name) const override;

protected:
    // Clears this-frame flags and applies the changes queued for `frame`.
    void startFrame(std::uint64_t frame) override;

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    void apply(const Change& c);

    std::bitset<kKeyCount> held_, pressed_, released_;
    std::bitset<3> pointerPressed_;
    // Few names ("Horizontal", "Vertical", "Jump"): flat lists beat maps here.
    std::vector<std::pair<std::string, float>> axes_;
    std::vector<std::pair<std::string, bool>> buttons_;
    std::vector<Change> pending_;
    const std::uint64_t sourceId_ = InputName::newSourceId();
    std::map<std::uint64_t, std::vector<Change>> scheduled_;
};

} // namespace wb
