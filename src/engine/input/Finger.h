#pragma once
// One finger on the screen, in screen pixels from the top-left (the GUI's pixels). The mouse's
// primary button is a finger too, so a desktop player can use the on-screen controls.

#include "platform/math/Vector2.h"

namespace wb {

struct Finger {
    enum class Phase { Down, Move, Up };
    // Fingers of a touch screen count from 0; the mouse is kMouse.
    static constexpr int kMouse = -1;

    int id = 0;
    Phase phase = Phase::Down;
    Vector2 position;
};

// What the on-screen controls do with fingers. A receiver that claims a finger at its Down
// owns it until its Up; it is told of every move in between.
class FingerReceiver {
public:
    virtual ~FingerReceiver() = default;
    // A finger went down at `position`: true when it landed on one of this receiver's controls.
    virtual bool claimFinger(int id, Vector2 position) = 0;
    virtual void moveFinger(int id, Vector2 position) = 0;
    // The finger lifted at `position` (or, when the screen lost it, where it last was).
    virtual void liftFinger(int id, Vector2 position) = 0;
};

} // namespace wb
