#pragma once
// What an attack's hit events reach: a controller state names a hit at the moment of its clip
// when the blow lands ("hit" at 0.28 s of the bite, with the reach of the jaws), and the engine
// tells it, during the frame's animation step, to the component of this kind on the machine's
// object. Without one on the object a hit goes nowhere.

#include "platform/core/Component.h"

#include <string_view>

namespace wb {

class AnimationHitReceiver : public Component {
public:
    // `name` is the event's ("hit", "smash"), `reach` how far the blow reaches in metres.
    virtual void onAnimationHit(std::string_view name, float reach) = 0;
};

} // namespace wb
