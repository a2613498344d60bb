#pragma once
// A light. Its component enabled flag is the light's on/off state.

#include "platform/core/Component.h"

namespace wb {

class LightSource : public Component {
public:
    float intensity = 1.0f;
    float range = 10.0f;
};

} // namespace wb
