#include "creature/animSpeed.h"

#include "platform/components/ClipPlayer.h"

namespace wb {

void animSpeed::onStart() {
    // A scene without the player or the clip is malformed; the effect has no fallback.
    sibling<ClipPlayer>()->state(clipName)->speed = s;
}

} // namespace wb
