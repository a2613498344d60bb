#pragma once
// The game's animation events: sounds where a creature is (AnimationSounds), and an attack's
// hits to the AnimationHitReceiver on the attacker's object (the hunt's AttackHits).

#include "engine/audio/AnimationSounds.h"

namespace wb {

class AnimationEvents final : public AnimationEventSink {
public:
    void onAnimationEvent(SceneObject& object, std::string_view name) override;
    void onAnimationHit(SceneObject& object, std::string_view name, float reach) override;

private:
    AnimationSounds sounds_;
};

} // namespace wb
