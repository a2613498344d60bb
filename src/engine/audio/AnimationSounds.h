#pragma once
// Plays the sounds that animation clips name: an event "bite" of a creature's state plays the
// packaged clip "sounds/bite" once where the creature is (a name with no clip plays nothing,
// and the audio says so once). Allocation-free: the path is put together in a fixed buffer.

#include "engine/animation/AnimationEventSink.h"

namespace wb {

class AnimationSounds final : public AnimationEventSink {
public:
    // Event names longer than this are not sounds.
    static constexpr std::size_t kMaxName = 48;
    void onAnimationEvent(SceneObject& object, std::string_view name) override;
};

} // namespace wb
