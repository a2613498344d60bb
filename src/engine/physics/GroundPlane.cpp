/*
 * Keeps the ground in the physics scene's list from onCreate until destruction.
 */
#include "engine/physics/GroundPlane.h"

#include "engine/EngineServices.h"
#include "engine/physics/PhysicsScene.h"

namespace wb {

GroundPlane::~GroundPlane() {
    if (scene_ != nullptr) {
        // The scene holds a plain pointer, which would otherwise dangle.
        scene_->remove(*this);
    }
}

void GroundPlane::onCreate() {
    scene_ = &EngineServices::of(runtime()).physics();
    scene_->add(*this);
}

} // namespace wb
