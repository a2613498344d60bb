#pragma once
// What the frame loop needs of an immediate-mode GUI implementation: the frame's list of
// events (layout, then input events, then repaint), entered one at a time.
// Of the immediate-mode GUI (Gui*: drawn anew in every GUI event), not the retained UI (Ui*:
// objects of the scene, platform/ui/).

#include "platform/services/Gui.h"

namespace wb {

class GuiBackend : public Gui {
public:
    // Prepares this frame's events and returns how many there are.
    virtual int beginFrame() = 0;
    virtual void beginEvent(int index) = 0;
    virtual void endEvent() = 0;
    // Whether what is drawn is kept for someone to see (a picture, a trace, a test). When not,
    // a draw that only shows something may be left out; a control that answers must still run.
    virtual bool drawsSeen() const = 0;
};

} // namespace wb
