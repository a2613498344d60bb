#pragma once
// A UI event that came from a pointer: which button, where, and how many clicks in a row.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "platform/math/Vector2.h"
#include "platform/ui/UiEventData.h"

namespace wb {

class UiPointerEventData : public UiEventData {
public:
    explicit UiPointerEventData(UiEventSystem& system) : UiEventData(system) {}

    // 0 primary, 1 secondary, 2 middle.
    int button = 0;
    // In pointer space; (0, 0) for a click made by code rather than by a pointer.
    Vector2 position;
    int clickCount = 1;
};

} // namespace wb
