#pragma once
// Plays the footstep sound while the character mover moves, with a pause between steps that
// counts down by the fixed physics step once per frame.

#include "platform/components/CharacterMover.h"
#include "platform/components/SoundSource.h"
#include "platform/core/Component.h"

namespace wb {

class footsteps : public Component {
public:
    Ref<SoundSource> a;

    void onStart() override;
    void onFrame() override;

    float countdown() const { return footstepTime; }

private:
    CharacterMover* controller = nullptr;
    float footstepTime = 1.0f;
};

} // namespace wb
