#pragma once
// An audio source with one clip. Headless, playing lasts the clip's length of game time.

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/services/Clock.h"

#include <string>

namespace wb {

class SoundSource : public Component {
public:
    std::string clip;
    // Seconds.
    float clipLength = 0.3f;

    bool isPlaying() const {
        return playing_ && runtime().clock().gameTime() < startedAt_ + clipLength;
    }
    // Plays the clip from its start.
    void play() {
        playing_ = true;
        startedAt_ = runtime().clock().gameTime();
        ++playCount_;
    }
    int playCount() const { return playCount_; }

private:
    bool playing_ = false;
    float startedAt_ = 0;
    int playCount_ = 0;
};

} // namespace wb
