#pragma once
// An endless horizontal ground at its object's height.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/core/Transform.h"

namespace wb {

class PhysicsScene;

class GroundPlane : public Component {
public:
    ~GroundPlane() override;
    // Joins the world's physics scene.
    void onCreate() override;

    float height() const { return transform().position().y; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<GroundPlane>("GroundPlane");
    }

private:
    PhysicsScene* scene_ = nullptr;
};

} // namespace wb
