#pragma once
// A static axis-aligned box that hides what stands behind it from the camera but stops no mover:
// a tree's canopy, the needles a creature walks under. The third-person camera keeps its line of
// sight clear of it as of a collider.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace wb {

class PhysicsScene;

class SightBlocker : public Component {
public:
    Vector3 size{1, 1, 1};
    Vector3 center; // offset from the object's position

    ~SightBlocker() override;
    // Joins the world's physics scene.
    void onCreate() override;

    Vector3 min() const { return transform().position() + center - size * 0.5f; }
    Vector3 max() const { return transform().position() + center + size * 0.5f; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<SightBlocker>("SightBlocker", field("size", &SightBlocker::size),
                                     field("center", &SightBlocker::center));
    }

private:
    PhysicsScene* scene_ = nullptr;
};

} // namespace wb
