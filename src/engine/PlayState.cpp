#include "engine/PlayState.h"

#include "engine/input/CombinedInput.h"

namespace wb {

bool PlayState::beginFrame() {
    focusLost_ = focusLostPending_;
    focusLostPending_ = false;
    // An interstitial that came up meanwhile keeps the game running under it.
    if (wanted_ && covered()) {
        wanted_ = false;
    }
    paused_ = wanted_;
    return paused_;
}

bool PlayState::pause() {
    if (covered()) {
        return false;
    }
    wanted_ = true;
    return true;
}

bool PlayState::covered() const {
    return input_.paused();
}

} // namespace wb
