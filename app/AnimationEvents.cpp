#include "app/AnimationEvents.h"

#include "platform/components/AnimationHitReceiver.h"
#include "platform/core/SceneObject.h"

namespace wb {

void AnimationEvents::onAnimationEvent(SceneObject& object, std::string_view name) {
    sounds_.onAnimationEvent(object, name);
}

void AnimationEvents::onAnimationHit(SceneObject& object, std::string_view name, float reach) {
    if (auto* receiver = object.getComponent<AnimationHitReceiver>();
        receiver != nullptr && receiver->enabled() && object.activeInHierarchy()) {
        receiver->onAnimationHit(name, reach);
    }
}

} // namespace wb
