/*
 * Finds the clip at creation, hands it to the audio service as a voice on play, and judges playing
 * by game-time samples, not by that voice.
 */
#include "platform/components/SoundSource.h"

#include "platform/core/Runtime.h"
#include "platform/services/Clock.h"

#include <cmath>

namespace wb {

void SoundSource::onCreate() {
    if (!loaded_ && !clip.empty()) {
        loaded_ = runtime().resources().load<SoundClip>(clip);
    }
}

long long SoundSource::frameStartSample() const {
    return std::llround(runtime().clock().preciseGameTime() * SoundClip::kSampleRate);
}

bool SoundSource::isPlaying() const {
    // playing_ stays set when a clip runs out, so the sample count ends it: 48000 frames started
    // at 96000 are over at 144000.
    return playing_ && loaded_ &&
           frameStartSample() < startedAt_ + static_cast<long long>(loaded_->frames());
}

void SoundSource::play() {
    ++playCount_;
    // Ends the earlier voice first: voice_ holds one handle, and overwriting it would leave that
    // voice unstoppable from here.
    stop();
    if (!loaded_) {
        return;
    }
    playing_ = true;
    startedAt_ = frameStartSample();
    VoiceSettings settings;
    settings.volume = volume;
    settings.position = transform().position();
    settings.follow = object().ref();
    settings.fullVolumeDistance = fullVolumeDistance;
    voice_ = runtime().audio().play(loaded_, settings);
}

void SoundSource::stop() {
    if (voice_ != 0) {
        runtime().audio().stop(voice_);
        voice_ = 0;
    }
    playing_ = false;
}

void SoundSource::onDisabled() {
    // A source switched off or deactivated falls silent, as a destroyed one does.
    stop();
}

} // namespace wb
