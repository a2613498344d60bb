#pragma once
// Held / pressed-this-frame / released-this-frame of keys, pointer buttons and named buttons,
// for a feed with several holders (two fingers on one button, a key and a pad button bound to
// the same key). A key is held while any holder holds it; it is pressed in the frame its first
// holder takes it and released in the frame its last holder lets go. A press and a release in
// one frame leave it not held with both tests true, as a tap.

#include "platform/services/Key.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wb {

class KeyStates {
public:
    // Whether the last frame pressed or released anything.
    bool anyEdges() const { return pressed_.any() || released_.any() || pointerPressed_.any(); }
    // Start of a frame: the pressed / released flags of the last frame go.
    void clearEdges() {
        pressed_.reset();
        released_.reset();
        pointerPressed_.reset();
    }

    void hold(Key key);
    // Ignored for a key nobody holds.
    void release(Key key);
    void pressPointer(int button);
    void holdButton(std::string_view name);
    void releaseButton(std::string_view name);
    // Every key and named button lets go (their releases show in this frame).
    void releaseAll();

    bool held(Key key) const { return holders_[index(key)] > 0; }
    bool pressed(Key key) const { return pressed_[index(key)]; }
    bool released(Key key) const { return released_[index(key)]; }
    bool anyPressed() const { return pressed_.any() || pointerPressed_.any(); }
    bool pointerPressed(int button) const {
        return button >= 0 && button < 3 && pointerPressed_[static_cast<std::size_t>(button)];
    }
    bool buttonHeld(std::string_view name) const;

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }

    std::array<std::uint8_t, kKeyCount> holders_{};
    std::bitset<kKeyCount> pressed_, released_;
    std::bitset<3> pointerPressed_;
    // Few names ("Jump"): a flat list with holder counts.
    std::vector<std::pair<std::string, int>> buttons_;
};

} // namespace wb
