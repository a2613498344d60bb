#pragma once
// A sound source on an object: one clip, played from its start at the object's place.
//
// `clip` names a packaged sound by asset path ("sounds/footstep"); a scene that names a sound
// that is not there does not load. The clip's own length is how long a play lasts: the source
// is playing from the frame `play` is called until its clip's length of game time has passed
// (or `stop`), headless or not, whatever the output does with it. Game time is counted in
// samples as the mix counts it: the frame that starts at game time t begins at sample
// round(t * 48000), so the source is playing in exactly the frames whose mix holds its clip.

#include "platform/core/Component.h"
#include "platform/services/Audio.h"
#include "platform/services/SoundClip.h"

#include "platform/core/SceneFields.h"
#include <memory>
#include <string>

namespace wb {

class SoundSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    // Full volume up to this many metres from the listener, then fading (see VoiceSettings).
    float fullVolumeDistance = 5.0f;

    // The clip that plays; set by scene data, or found by `clip` at creation.
    void setClip(std::shared_ptr<const SoundClip> loaded) { loaded_ = std::move(loaded); }
    const SoundClip* loadedClip() const { return loaded_.get(); }

    bool isPlaying() const;
    // Plays the clip from its start (again, if it was playing).
    void play();
    void stop();
    // How many times play was called: what a trace or a test counts.
    int playCount() const { return playCount_; }

    void onCreate() override;
    void onDisabled() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<SoundSource>(
            "SoundSource", field("clip", &SoundSource::clip, AssetPath::Sound),
            field("volume", &SoundSource::volume),
            field("fullVolumeDistance", &SoundSource::fullVolumeDistance), needsField("clip"));
    }

private:
    // The sample at which the current frame's mix begins.
    long long frameStartSample() const;

    std::shared_ptr<const SoundClip> loaded_;
    Audio::Voice voice_ = 0;
    long long startedAt_ = 0; // the sample of the frame it started in
    bool playing_ = false;
    int playCount_ = 0;
};

} // namespace wb
