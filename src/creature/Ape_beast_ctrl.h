#pragma once
// The ape beast's player controller: the wolf's scheme with its own codes, key releases, the
// "Jump" button, turning only on the ground, and gravity before the move.
//
// "moving" codes: 0 idle, 1 walk, 2 battle run, then 3 primary pointer, 4 secondary pointer,
// 6 middle pointer, 7 "Jump" held on the ground, 8 P pressed, 9 P released, 10/11 U (random),
// 12 O, 13 I, 16 C, 20 space released.

#include "creature/Locomotion.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/CharacterMover.h"
#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/math/Vector3.h"

namespace wb {

class Ape_beast_ctrl : public Component {
public:
    float speed = 6.0f;
    // Its value at start becomes the battle-run multiplier.
    float runSpeed = 3.0f;
    float turnSpeed = 60.0f;
    float gravity = 20.0f;
    // For scene logic; "Jump" itself only sets an animation code.
    float jump_power = 150.0f;

    void onStart() override;
    void onFrame() override;

    bool battleState() const { return battle_state; }
    Vector3 velocity() const { return moveDirection; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<Ape_beast_ctrl>("Ape_beast_ctrl", field("speed", &Ape_beast_ctrl::speed),
                                       field("runSpeed", &Ape_beast_ctrl::runSpeed),
                                       field("turnSpeed", &Ape_beast_ctrl::turnSpeed),
                                       field("gravity", &Ape_beast_ctrl::gravity),
                                       field("jump_power", &Ape_beast_ctrl::jump_power),
                                       needsSibling<AnimationStateMachine>("AnimationStateMachine"),
                                       needsSibling<CharacterMover>("CapsuleMover"));
    }

private:
    AnimationStateMachine* anim = nullptr;
    CharacterMover* controller = nullptr;
    bool battle_state = false;
    Vector3 moveDirection;
    float w_sp = 0.0f;
    float r_sp = 0.0f;
};

} // namespace wb
