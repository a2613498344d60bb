#pragma once
// The mixer: up to kVoices voices, each one clip played once from its start, summed into
// interleaved 48 kHz stereo as heard by one listener.
//
// A placed voice is panned by how far to the listener's left or right it is (equal power: a
// voice straight ahead has each side at 1/sqrt(2)) and fades with distance beyond its
// full-volume distance (inverse distance: half as loud at twice that distance). An unplaced voice
// sounds as a placed one straight ahead within that distance. Levels glide from one block to the
// next, so moving voices and the master gain (mute) never click; a new voice starts at its level
// at once, so its first sample is its onset.
//
// Nothing here allocates, reads a clock or knows a scene: the caller says where the voices and
// the listener are, then asks for the next frames. Main thread only.

#include "platform/math/Vector3.h"
#include "platform/services/SoundClip.h"

#include <cstdint>
#include <memory>

namespace wb {

class Mixer {
public:
    static constexpr int kVoices = 32;
    static constexpr int kSampleRate = SoundClip::kSampleRate;
    // A slot and the generation of its use: an id of an ended voice never stops a new one.
    using VoiceId = std::uint32_t;

    struct Listener {
        Vector3 position;
        Vector3 right = Vector3::right();
    };

    // Starts a voice at the next rendered frame: 0 for an empty clip. When every voice is busy
    // the one that started first gives way.
    VoiceId start(std::shared_ptr<const SoundClip> clip, float volume, bool placed,
                  Vector3 position, float fullVolumeDistance);
    void stop(VoiceId voice);
    void move(VoiceId voice, Vector3 position);
    bool playing(VoiceId voice) const;
    int voicesPlaying() const;
    // Slot `i`'s voice id while it plays, else 0 (for callers that keep data per voice).
    VoiceId voiceInSlot(int i) const;
    static int slotOf(VoiceId voice) { return static_cast<int>(voice & 0xFF) - 1; }

    void setListener(const Listener& listener) { listener_ = listener; }
    // The level of everything (0 mutes); reached over the next rendered block.
    void setMasterGain(float gain) { masterTarget_ = gain; }

    // Writes the next `frames` frames (2 * frames floats) and moves every voice on.
    void render(float* stereo, int frames);
    // Moves every voice on by `frames` frames without making sound (nobody listens).
    void skip(int frames);

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        std::size_t at = 0; // next frame of the clip
        float volume = 1;
        float fullVolumeDistance = 5;
        Vector3 position;
        float left = 0, right = 0; // levels reached at the end of the last block
        std::uint32_t generation = 0;
        std::uint64_t startedAs = 0; // order of starts, for giving way
        bool placed = true;
        bool active = false;
        bool fresh = false; // no block rendered yet: no glide in
    };

    void levels(const Voice& v, float& left, float& right) const;
    void end(Voice& v);

    Voice voices_[kVoices];
    Listener listener_;
    float master_ = 1, masterTarget_ = 1;
    std::uint64_t starts_ = 0;
};

} // namespace wb
