#pragma once
// The world's sound: the game's voices (see platform/services/Audio.h) mixed in game time,
// heard from the main camera, and handed to whatever listens (a WAV file, a device's queue).
//
// endFrame() mixes the span of game time from the end of the last mix to the start of the next
// frame, so a voice started in frame k begins at sample round(t_k * 48000), whatever the pace:
// the mix of a run depends on its frames alone. With nothing listening the voices only move on.
// Nothing in a steady frame allocates; the mix reads the scene only here, on the main thread.

#include "engine/audio/AudioSink.h"
#include "engine/audio/Mixer.h"
#include "platform/core/Ref.h"
#include "platform/services/Audio.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wb {

class ResourceStore;
class SceneObject;
class World;

class WorldAudio final : public Audio {
public:
    // Frames mixed per block handed to the sinks.
    static constexpr int kBlockFrames = 512;

    // Named clips (one-shots, the interface's) come from `resources`.
    WorldAudio(World& world, ResourceStore& resources);

    void addSink(AudioSink& sink) { sinks_.push_back(&sink); }
    void removeSink(AudioSink& sink);
    // Silences the mix (the voices go on): the player's choice, or an ad over the game.
    void setMuted(bool muted) { mixer_.setMasterGain(muted ? 0.0f : 1.0f); }
    // Mixes up to the start of the next frame. Once per frame, after everything that may play.
    void endFrame();
    const Mixer& mixer() const { return mixer_; }

    // --- Audio
    Voice play(std::shared_ptr<const SoundClip> clip, const VoiceSettings& settings) override;
    void stop(Voice voice) override { mixer_.stop(voice); }
    void playOneShot(std::string_view path, Vector3 position, float volume) override;
    void playInterface(std::string_view path, float volume) override;

private:
    std::shared_ptr<const SoundClip> named(std::string_view path);
    void followAndListen();

    World& world_;
    ResourceStore& resources_;
    Mixer mixer_;
    Ref<SceneObject> follow_[Mixer::kVoices];
    std::vector<AudioSink*> sinks_;
    std::int64_t mixedUntil_ = 0;
    struct NamedClip {
        std::string path;
        std::shared_ptr<const SoundClip> clip; // none: not in the assets (told once)
    };
    std::vector<NamedClip> named_;
    float block_[2 * kBlockFrames];
};

} // namespace wb
