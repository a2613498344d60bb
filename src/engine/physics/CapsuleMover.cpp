#include "engine/physics/CapsuleMover.h"

#include "engine/EngineServices.h"
#include "engine/physics/PhysicsScene.h"

namespace wb {

void CapsuleMover::move(Vector3 d) {
    if (engine_ == nullptr) {
        engine_ = &EngineServices::of(runtime());
    }
    const Vector3 start = transform().position();
    const CapsuleMove moved =
        engine_->physics().moveCapsule({radius, height, skinWidth}, start, d, grounded_);
    const Vector3 p{moved.x, moved.y, moved.z};
    grounded_ = moved.grounded;
    transform().setPosition(p);
    // The engine's own clock: no virtual call per move.
    float dt = engine_->frameClock().frameTime();
    velocity_ = dt > 0.0f ? (p - start) / dt : Vector3::zero();
}

} // namespace wb
