#pragma once
// The character mover: an upright capsule whose bottom sits at the object's position. It moves
// by a displacement, sliding along static boxes, stepping onto box tops within `stepHeight` and
// stopping on the ground plane and box tops; however long the move, it does not pass through a
// box (PhysicsScene::moveCapsule).

#include "platform/components/CharacterMover.h"
#include "platform/core/SceneFields.h"

namespace wb {

class CapsuleMover : public CharacterMover {
public:
    float radius = 0.5f;
    float height = 2.0f;
    // Resting contact within this distance counts as touching the ground.
    float skinWidth = 0.01f;
    // How high a box top or ledge the mover walks up onto (and down from) without falling.
    float stepHeight = 0.3f;

    void move(Vector3 displacement) override;
    // Divided when asked (most moves are never asked about): the same operands, so the same
    // bits as a division made in the move.
    Vector3 velocity() const override {
        return movedTime_ > 0.0f ? moved_ / movedTime_ : Vector3::zero();
    }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<CapsuleMover>("CapsuleMover", field("radius", &CapsuleMover::radius),
                                     field("height", &CapsuleMover::height),
                                     field("skinWidth", &CapsuleMover::skinWidth),
                                     field("stepHeight", &CapsuleMover::stepHeight));
    }

private:
    // Among boxes or under a parent.
    [[gnu::noinline]] void moveAnywhere(Vector3 d);

    // The last move's displacement, as it moved, and that frame's frame time.
    Vector3 moved_;
    float movedTime_ = 0.0f;
};

} // namespace wb
