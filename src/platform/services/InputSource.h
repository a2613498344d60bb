#pragma once
// The touch-control input layer: keys, pointer buttons, named axes and buttons.
// Pressed / released tests are true only in the frame in which the change happens.

#include "platform/services/InputName.h"
#include "platform/services/Key.h"

#include <string_view>

namespace wb {

class InputSource {
public:
    virtual ~InputSource() = default;
    virtual bool keyHeld(Key key) const = 0;
    virtual bool keyPressed(Key key) const = 0;
    virtual bool keyReleased(Key key) const = 0;
    // Any key or pointer button went down this frame.
    virtual bool anyPressed() const = 0;
    // Pointer button 0 (primary), 1 (secondary) or 2 (middle) went down this frame.
    virtual bool pointerPressed(int button) const = 0;
    // "Horizontal" or "Vertical", in [-1, 1]; positive is right or forward. 0 when unknown.
    virtual float axis(std::string_view name) const = 0;
    // A named button such as "Jump" is held.
    virtual bool buttonHeld(std::string_view name) const = 0;
    // The same through a handle (see InputName): sources that keep their names in a list
    // remember the place; by default the name is looked up as above.
    virtual float axisOf(const InputName& name) const { return axis(name.name()); }
    virtual bool buttonHeldOf(const InputName& name) const { return buttonHeld(name.name()); }
};

} // namespace wb
