#pragma once
// Plays the footstep sound while the character mover moves, with a pause between steps that
// counts down by the fixed physics step once per frame.

#include "platform/components/CharacterMover.h"
#include "platform/components/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"

namespace wb {

class footsteps : public Component {
public:
    Ref<SoundSource> a;

    void onStart() override;
    void onFrame() override;

    float countdown() const { return footstepTime; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<footsteps>("footsteps", field("a", &footsteps::a),
                                  needsSibling<CharacterMover>("CapsuleMover"), needsField("a"));
    }

private:
    CharacterMover* controller = nullptr;
    float footstepTime = 1.0f;
};

} // namespace wb
