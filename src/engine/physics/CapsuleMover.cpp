#include "engine/physics/CapsuleMover.h"

#include "engine/EngineServices.h"
#include "engine/physics/PhysicsScene.h"

namespace wb {

// On open ground with several grounds, from the grounds' heights as the scene summed them up at
// the frame's start; anything else (boxes, a parent) the general move. The inline move
// (CharacterMover::move) takes the case of at most one ground.
void CapsuleMover::moveElsewhere(Vector3 d) {
    Transform& t = transform();
    if (t.parent() != nullptr) [[unlikely]] {
        return moveAnywhere(d);
    }
    EngineServices& engine = EngineServices::of(t.object().runtime());
    const Vector3 start = t.localPosition();
    float support;
    if (!engine.physics().openGroundBelow(start.y + skinWidth, support)) {
        return moveAnywhere(d);
    }
    const CapsuleMove moved =
        PhysicsScene::landOnOpenGround({radius, height, skinWidth, stepHeight}, start, d, support);
    const Vector3 p{moved.x, moved.y, moved.z};
    grounded_ = moved.grounded;
    t.setLocalPosition(p);
    noteMove(p - start);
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
    noteMove(p - start);
}

} // namespace wb
