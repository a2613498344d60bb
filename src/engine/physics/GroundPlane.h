#pragma once
// An endless horizontal ground at its object's height.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace wb {

class PhysicsScene;

class GroundPlane : public Component {
public:
    ~GroundPlane() override;
    // Joins the world's physics scene.
    void onCreate() override;

    float height() const { return transform().position().y; }

private:
    PhysicsScene* scene_ = nullptr;
};

} // namespace wb
