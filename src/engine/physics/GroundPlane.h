#pragma once
// An endless horizontal ground at its object's height.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace wb {

class GroundPlane : public Component {
public:
    float height() const { return transform().position().y; }
};

} // namespace wb
