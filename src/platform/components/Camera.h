#pragma once
// A camera; the one marked main is what billboards turn towards.

#include "platform/core/Component.h"

namespace wb {

class Camera : public Component {
public:
    bool main = true;
    float fieldOfView = 60.0f;
};

} // namespace wb
