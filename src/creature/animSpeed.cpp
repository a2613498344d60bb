#include "creature/animSpeed.h"

#include "creature/MissingPart.h"

#include "platform/components/ClipPlayer.h"

namespace wb {

void animSpeed::onStart() {
    // The loader refuses a scene without the player or the clip; only code can get here
    // without them.
    ClipPlayer* player = sibling<ClipPlayer>();
    ClipState* clip = player ? player->state(clipName) : nullptr;
    if (clip == nullptr) {
        turnOffForMissing(*this, "animSpeed",
                          player ? "no clip \"" + clipName + "\" in the ClipPlayer"
                                 : std::string("no ClipPlayer on the object"));
        return;
    }
    clip->speed = s;
}

} // namespace wb
