#pragma once
// Pointers on the retained UI: a press and a release on the same interactive control (a button,
// a text field) is a click on it, as a finger taps a phone's button. The control hit is the
// last one in scene order whose element rectangle holds the point, as the last drawn lies on
// top. The click selects the control in the scene's event system, then tells it.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "engine/input/Finger.h"
#include "platform/core/Ref.h"

namespace wb {

class UiSelectable;
class World;

class UiPointer {
public:
    explicit UiPointer(World& world) : world_(world) {}

    // A free pointer's change at screen pixels (top-left origin).
    void pointer(Finger::Phase phase, Vector2 position);
    // The interactive control under `position`, or nullptr.
    UiSelectable* hit(Vector2 position) const;

private:
    World& world_;
    Ref<UiSelectable> pressed_;
};

} // namespace wb
