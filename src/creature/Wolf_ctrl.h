#pragma once
// The wolf's player controller: reads the touch controls each frame, writes the stance and
// action codes to the animation controller, turns, moves and falls.
//
// "moving" codes: 0 idle, 1 walk, 2 battle run, then one-frame actions: 3 primary pointer,
// 4 secondary pointer, 5 M, 6 middle pointer, 7 space, 10/11 U (random), 12 O, 13 I.

#include "creature/Locomotion.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/CharacterMover.h"
#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/math/Vector3.h"

namespace wb {

class Wolf_ctrl : public Component {
public:
    float speed = 6.0f;
    // Overwritten while the up arrow is held (1 walking, 3.5 in battle stance).
    float runSpeed = 3.0f;
    float turnSpeed = 60.0f;
    float gravity = 20.0f;

    void onStart() override;
    void onFrame() override;

    bool battleState() const { return battle_state; }
    Vector3 velocity() const { return moveDirection; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<Wolf_ctrl>(
            "Wolf_ctrl", field("speed", &Wolf_ctrl::speed), field("runSpeed", &Wolf_ctrl::runSpeed),
            field("turnSpeed", &Wolf_ctrl::turnSpeed), field("gravity", &Wolf_ctrl::gravity),
            needsSibling<AnimationStateMachine>("AnimationStateMachine"),
            needsSibling<CharacterMover>("CapsuleMover"));
    }

private:
    AnimationStateMachine* anim = nullptr;
    CharacterMover* controller = nullptr;
    Vector3 moveDirection;
    bool battle_state = false;
};

} // namespace wb
