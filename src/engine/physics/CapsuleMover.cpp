#include "engine/physics/CapsuleMover.h"

#include "engine/EngineServices.h"
#include "engine/physics/PhysicsScene.h"

namespace wb {

void CapsuleMover::reachEngine() {
    EngineServices& engine = EngineServices::of(runtime());
    physics_ = &engine.physics();
    clock_ = &engine.frameClock();
}

void CapsuleMover::move(Vector3 d) {
    if (physics_ == nullptr) {
        reachEngine();
    }
    const Vector3 start = transform().position();
    const CapsuleMove moved =
        physics_->moveCapsule({radius, height, skinWidth}, start, d, grounded_);
    const Vector3 p{moved.x, moved.y, moved.z};
    grounded_ = moved.grounded;
    transform().setPosition(p);
    // The engine's own clock: no virtual call per move.
    float dt = clock_->frameTime();
    velocity_ = dt > 0.0f ? (p - start) / dt : Vector3::zero();
}

} // namespace wb
