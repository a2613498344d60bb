#include "engine/physics/CapsuleMover.h"

#include "engine/EngineServices.h"
#include "engine/physics/PhysicsScene.h"

namespace wb {

// The common case first and whole: a root object on open ground, its position read and written
// as its local one, the grounds' heights as the scene summed them up at the frame's start. It calls
// nothing but the general move, out of line and as its last act, so that it keeps its work in
// registers.
void CapsuleMover::move(Vector3 d) {
    Transform& t = transform();
    if (t.parent() != nullptr) [[unlikely]] {
        return moveAnywhere(d);
    }
    // The world's engine side is the object's runtime: a read of the object the move reads
    // anyway.
    EngineServices& engine = EngineServices::of(t.object().runtime());
    const Vector3 start = t.localPosition();
    float support;
    if (!engine.physics().openGroundBelow(start.y + skinWidth, support)) [[unlikely]] {
        return moveAnywhere(d);
    }
    const CapsuleMove moved =
        PhysicsScene::landOnOpenGround({radius, height, skinWidth, stepHeight}, start, d, support);
    const Vector3 p{moved.x, moved.y, moved.z};
    grounded_ = moved.grounded;
    t.setLocalPosition(p);
    moved_ = p - start;
    movedTime_ = engine.frameClock().frameTime();
}

void CapsuleMover::moveAnywhere(Vector3 d) {
    EngineServices& engine = EngineServices::of(runtime());
    Transform& t = transform();
    const Vector3 start = t.position();
    const CapsuleMove moved =
        engine.physics().moveCapsule({radius, height, skinWidth, stepHeight}, start, d, grounded_);
    const Vector3 p{moved.x, moved.y, moved.z};
    grounded_ = moved.grounded;
    t.setPosition(p);
    // The engine's own clock: no virtual call per move.
    moved_ = p - start;
    movedTime_ = engine.frameClock().frameTime();
}

} // namespace wb
