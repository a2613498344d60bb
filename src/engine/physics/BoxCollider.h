#pragma once
// A static axis-aligned box obstacle centred on its object's position.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace wb {

class PhysicsScene;
class RampCollider;

class BoxCollider : public Component {
public:
    Vector3 size{1, 1, 1};
    Vector3 center; // offset from the object's position

    ~BoxCollider() override;
    // Joins the world's physics scene.
    void onCreate() override;

    Vector3 min() const { return transform().position() + center - size * 0.5f; }
    Vector3 max() const { return transform().position() + center + size * 0.5f; }

    // The ramp this box is, when its top slopes; none for a plain box. A plain pointer read,
    // so the mover tells the two apart without a cast per move.
    const RampCollider* ramp() const { return ramp_; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<BoxCollider>("BoxCollider", field("size", &BoxCollider::size),
                                    field("center", &BoxCollider::center));
    }

protected:
    const RampCollider* ramp_ = nullptr;

private:
    PhysicsScene* scene_ = nullptr;
};

} // namespace wb
