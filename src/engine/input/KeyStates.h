#pragma once
// Held / pressed-this-frame / released-this-frame of keys, pointer buttons and named buttons,
// for a feed with several holders (two fingers on one button, a key and a pad button bound to
// the same key). A key is held while any holder holds it; it is pressed in the frame its first
// holder takes it and released in the frame its last holder lets go.
//
// A tap shorter than a frame (down and up again between two frames) is held in the frame it
// went down and released in the next: the creatures' controllers ask whether a key or "Jump" is
// held, and a key that went down and up unseen would be lost to them. Whatever comes for that
// key after such a release waits behind it, frame by frame, so two quick taps are two frames
// held, each counted once.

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
    // Whether the last frame pressed or released anything (a named button's press included),
    // or the next one will (a tap's release waits for it).
    bool anyEdges() const {
        return pressed_.any() || released_.any() || pointerPressed_.any() || buttonPressedNow_ ||
               !waiting_.empty();
    }
    // Start of a frame: the pressed / released flags of the last frame go, and what waited for
    // this frame (a tap's release) happens.
    void clearEdges();

    void hold(Key key);
    // Ignored for a key nobody holds.
    void release(Key key);
    void pressPointer(int button);
    void holdButton(std::string_view name);
    void releaseButton(std::string_view name);
    // Every key and named button lets go (their releases show in this frame, or in the next for
    // a key that only went down in this one).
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

    // A change that waits for the next frame: of a key, or of the named button at an index of
    // buttons_ (which only grows).
    struct Change {
        enum class Kind : std::uint8_t { Hold, Release, ReleaseAll, HoldButton, ReleaseButton };
        Kind kind;
        std::uint32_t target; // the key's index or the button's
    };
    struct Button {
        std::string name;
        int holders = 0;
        bool pressedNow = false; // went from no holder to one in this frame
        bool waiting = false;    // a change of it waits in waiting_
    };
    void apply(const Change& c);
    void wait(const Change& c);
    std::size_t buttonIndex(std::string_view name);

    std::array<std::uint8_t, kKeyCount> holders_{};
    std::bitset<kKeyCount> pressed_, released_;
    std::bitset<kKeyCount> keyWaiting_; // a change of the key waits in waiting_
    std::bitset<3> pointerPressed_;
    bool buttonPressedNow_ = false; // some button's pressedNow is set
    // Few names ("Jump"): a flat list with holder counts.
    std::vector<Button> buttons_;
    // In the order they happened; two lists swapped, so that a steady stream of taps allocates
    // nothing once they have grown.
    std::vector<Change> waiting_, replaying_;
};

} // namespace wb
