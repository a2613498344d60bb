/*
 * Starts voices in the mixer and, once per frame, advances it by the game time not yet mixed.
 * play() notes in follow_, under the voice's slot, which object the voice is attached to, and
 * followAndListen() later reads that table to move or stop it. One-shots and interface sounds find
 * their clip by path and go through play() too. endFrame() updates positions before it mixes, then
 * hands the same blocks to each sink in turn.
 */
#include "engine/audio/WorldAudio.h"

#include "engine/World.h"
#include "platform/components/Camera.h"

#include <algorithm>
#include <cmath>

namespace wb {

WorldAudio::WorldAudio(World& world, ResourceStore& resources)
    : world_(world), resources_(resources) {
    named_.reserve(16);
}

void WorldAudio::removeSink(AudioSink& sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), &sink), sinks_.end());
}

Audio::Voice WorldAudio::play(std::shared_ptr<const SoundClip> clip,
                              const VoiceSettings& settings) {
    Vector3 position = settings.position;
    if (SceneObject* o = settings.follow.get()) {
        position = o->transform().position();
    }
    const Voice voice = mixer_.start(std::move(clip), settings.volume, settings.placed, position,
                                     settings.fullVolumeDistance);
    // Voice 0 means nothing started, so there is no slot to fill. Otherwise the reference is
    // stored even when unassigned, which clears whatever an earlier voice in this slot followed.
    if (voice != 0) {
        follow_[Mixer::slotOf(voice)] = settings.follow;
    }
    return voice;
}

std::shared_ptr<const SoundClip> WorldAudio::named(std::string_view path) {
    for (const NamedClip& n : named_) {
        if (n.path == path) {
            return n.clip;
        }
    }
    auto clip = resources_.load<SoundClip>(path);
    if (!clip) {
        world_.services().log().warning("no sound \"" + std::string(path) + "\" in the assets");
    }
    // A failed load is kept as a null clip, so a missing path is not looked for again.
    named_.push_back({std::string(path), clip});
    return clip;
}

void WorldAudio::playOneShot(std::string_view path, Vector3 position, float volume) {
    VoiceSettings s;
    s.volume = volume;
    s.position = position;
    play(named(path), s);
}

void WorldAudio::playInterface(std::string_view path, float volume) {
    VoiceSettings s;
    s.volume = volume;
    s.placed = false;
    play(named(path), s);
}

void WorldAudio::followAndListen() {
    for (int i = 0; i < Mixer::kVoices; ++i) {
        const Voice voice = mixer_.voiceInSlot(i);
        // assigned() tells a voice that never followed anything from one whose object is gone;
        // without it the first kind would be stopped below.
        if (voice == 0 || !follow_[i].assigned()) {
            continue;
        }
        if (SceneObject* o = follow_[i].get()) {
            mixer_.move(voice, o->transform().position());
        } else {
            // Its source is gone: so is its sound.
            mixer_.stop(voice);
            follow_[i].reset();
        }
    }
    Mixer::Listener listener;
    if (Camera* camera = world_.services().cameras().main()) {
        listener.position = camera->transform().position();
        listener.right = camera->transform().right();
    }
    mixer_.setListener(listener);
}

void WorldAudio::endFrame() {
    // Rounding the absolute time keeps errors from adding up: at 144 frames a second the ends fall
    // on 333, 667 and 1000, giving spans of 333, 334 and 333.
    const auto until = static_cast<std::int64_t>(
        std::llround(world_.services().frameClock().nextFrameStart() * Mixer::kSampleRate));
    std::int64_t frames = until - mixedUntil_;
    if (frames <= 0) {
        return;
    }
    mixedUntil_ = until;
    followAndListen();
    if (sinks_.empty()) {
        mixer_.skip(static_cast<int>(std::min<std::int64_t>(frames, 1 << 30)));
        return;
    }
    // block_ holds kBlockFrames stereo frames, so a span of 800 goes out as 512 and then 288.
    while (frames > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(frames, kBlockFrames));
        mixer_.render(block_, n);
        for (AudioSink* sink : sinks_) {
            sink->write(block_, n);
        }
        frames -= n;
    }
}

} // namespace wb
