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
    CapsuleMover() : CharacterMover(true) {}
    float radius = 0.5f;
    float height = 2.0f;
    // skinWidth is CharacterMover's: its inline move reads it.
    // How high a box top or ledge the mover walks up onto (and down from) without falling.
    float stepHeight = 0.3f;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<CapsuleMover>(
            "CapsuleMover", field("radius", &CapsuleMover::radius),
            field("height", &CapsuleMover::height),
            // The base's field, named as this class's.
            field("skinWidth", static_cast<float CapsuleMover::*>(&CapsuleMover::skinWidth)),
            field("stepHeight", &CapsuleMover::stepHeight));
    }

protected:
    // The moves that are not the inline one: on open ground with several grounds, among boxes,
    // under a parent.
    void moveElsewhere(Vector3 displacement) override;

private:
    // Among boxes or under a parent.
    [[gnu::noinline]] void moveAnywhere(Vector3 d);
};

} // namespace wb
