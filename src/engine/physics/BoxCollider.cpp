/*
 * Lists the box in its runtime's physics scene from onCreate until destruction.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/EngineServices.h"
#include "engine/physics/PhysicsScene.h"

namespace wb {

BoxCollider::~BoxCollider() {
    // Still null if onCreate never ran.
    if (scene_ != nullptr) {
        scene_->remove(*this);
    }
}

void BoxCollider::onCreate() {
    scene_ = &EngineServices::of(runtime()).physics();
    scene_->add(*this);
}

} // namespace wb
