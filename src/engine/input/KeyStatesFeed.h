#pragma once
// A feed whose keys, pointer buttons and named buttons are a KeyStates that it sets between
// frames (the real devices, the on-screen controls); it answers those questions from it and
// leaves only its axes to the class.

#include "engine/input/InputFeed.h"
#include "engine/input/KeyStates.h"

namespace wb {

class KeyStatesFeed : public InputFeed {
protected:
    bool readKeyHeld(Key key) const override { return states_.held(key); }
    bool readKeyPressed(Key key) const override { return states_.pressed(key); }
    bool readKeyReleased(Key key) const override { return states_.released(key); }
    bool readAnyPressed() const override { return states_.anyPressed(); }
    bool readPointerPressed(int button) const override { return states_.pointerPressed(button); }
    bool readButtonHeld(std::string_view name) const override { return states_.buttonHeld(name); }

    KeyStates states_;
};

} // namespace wb
