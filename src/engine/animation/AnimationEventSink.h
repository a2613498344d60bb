#pragma once
// Where the animation events of controller states go: a state names events at times of its clip
// ("bite" at 0.28 s), and when a machine's clip passes one the engine tells the sink, with the
// machine's object, during the frame's animation step (after every component's per-frame step).
// The sink is the engine's (EngineServices::animation().setEventSink); without one, events go
// nowhere.

#include <string_view>

namespace wb {

class SceneObject;

class AnimationEventSink {
public:
    virtual ~AnimationEventSink() = default;
    virtual void onAnimationEvent(SceneObject& object, std::string_view name) = 0;
    // An event with a reach: an attack's hit, which reaches `reach` metres. None by default.
    virtual void onAnimationHit(SceneObject& object, std::string_view name, float reach) {
        (void)object, (void)name, (void)reach;
    }
};

} // namespace wb
