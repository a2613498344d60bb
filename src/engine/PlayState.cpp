#include "engine/PlayState.h"

#include "engine/input/CombinedInput.h"

namespace wb {

void PlayState::takeUpPause() {
    // An interstitial that came up meanwhile keeps the game running under it.
    if (covered()) {
        wanted_ = false;
    }
    paused_ = wanted_;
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
