/*
 * Mixes a fixed array of voices into stereo blocks. `start` claims a slot and returns an id made
 * of slot and generation, which `stop` and `move` check before they touch the slot. For each voice
 * `render` works out target levels from its position and the listener, ramps to them from where
 * the last block ended, adds the samples and frees the slot once the clip runs out. The master
 * gain is applied last, to the sum; `skip` moves the same state on without output.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

constexpr float kQuarterPi = 0.78539816f;

} // namespace

Mixer::VoiceId Mixer::start(std::shared_ptr<const SoundClip> clip, float volume, bool placed,
                            Vector3 position, float fullVolumeDistance) {
    if (!clip || clip->frames() == 0) {
        return 0;
    }
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (!v.active) {
            slot = &v;
            break;
        }
    }
    if (slot == nullptr) {
        slot = std::min_element(
            std::begin(voices_), std::end(voices_),
            [](const Voice& a, const Voice& b) { return a.startedAs < b.startedAs; });
        end(*slot);
    }
    Voice& v = *slot;
    v.clip = std::move(clip);
    v.at = 0;
    v.volume = volume;
    v.placed = placed;
    v.position = position;
    v.fullVolumeDistance = fullVolumeDistance;
    v.startedAs = ++starts_;
    // `end` leaves the generation alone, so the next use of a slot gets a different id. It is held
    // to 24 bits because the id shifts it up by 8.
    v.generation = (v.generation + 1) & 0xFFFFFF;
    v.active = true;
    v.fresh = true;
    const int index = static_cast<int>(&v - voices_);
    // The slot is stored plus one so that no id is 0: slot 0 at generation 1 gives 257.
    return (v.generation << 8) | static_cast<VoiceId>(index + 1);
}

void Mixer::end(Voice& v) {
    v.active = false;
    v.clip.reset();
}

Mixer::VoiceId Mixer::voiceInSlot(int i) const {
    const Voice& v = voices_[i];
    return v.active ? (v.generation << 8) | static_cast<VoiceId>(i + 1) : 0;
}

bool Mixer::playing(VoiceId voice) const {
    const int i = slotOf(voice);
    // Id 0 gives slot -1 and the low byte can reach slot 254, so the range is checked before the
    // array is read.
    return i >= 0 && i < kVoices && voiceInSlot(i) == voice;
}

void Mixer::stop(VoiceId voice) {
    if (playing(voice)) {
        end(voices_[slotOf(voice)]);
    }
}

void Mixer::move(VoiceId voice, Vector3 position) {
    if (playing(voice)) {
        voices_[slotOf(voice)].position = position;
    }
}

int Mixer::voicesPlaying() const {
    return static_cast<int>(std::count_if(std::begin(voices_), std::end(voices_),
                                          [](const Voice& v) { return v.active; }));
}

void Mixer::levels(const Voice& v, float& left, float& right) const {
    float gain = v.volume;
    float pan = 0; // -1 left .. 1 right
    if (v.placed) {
        const Vector3 toVoice = v.position - listener_.position;
        const float distance = toVoice.magnitude();
        if (distance > v.fullVolumeDistance && distance > 0) {
            gain *= v.fullVolumeDistance / distance;
        }
        // Almost on top of the listener there is no usable direction, so the pan stays centred and
        // nothing is divided by a tiny distance.
        if (distance > 1e-4f) {
            pan = std::clamp(dot(toVoice, listener_.right) / distance, -1.0f, 1.0f);
        }
    }
    // Maps pan -1..1 to an angle of 0..pi/2, so the squares of both sides add up to the gain
    // squared. At pan 1 the left side is 0 and the right has the full gain.
    const float angle = (pan + 1) * kQuarterPi;
    left = gain * std::cos(angle);
    right = gain * std::sin(angle);
}

void Mixer::render(float* stereo, int frames) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    if (frames <= 0) {
        return;
    }
    const float step = 1.0f / static_cast<float>(frames);
    for (Voice& v : voices_) {
        if (!v.active) {
            continue;
        }
        float left, right;
        levels(v, left, right);
        // Without this a new voice would glide in from levels left by the slot's previous voice.
        if (v.fresh) {
            v.left = left;
            v.right = right;
            v.fresh = false;
        }
        const SoundClip& clip = *v.clip;
        const std::size_t remaining = clip.frames() - v.at;
        const int n = static_cast<int>(std::min<std::size_t>(remaining, std::size_t(frames)));
        // The ramp is spread over the whole block, even for a voice whose clip ends partway
        // through it.
        const float dl = (left - v.left) * step, dr = (right - v.right) * step;
        float l = v.left, r = v.right;
        const float* in = clip.samples.data() + v.at * clip.channels;
        if (clip.channels == 1) {
            for (int i = 0; i < n; ++i, l += dl, r += dr) {
                stereo[2 * i] += in[i] * l;
                stereo[2 * i + 1] += in[i] * r;
            }
        } else {
            // A stereo clip keeps its own sides; placing it only balances them.
            const float centre = 0.70710678f;
            // Dividing by `centre` cancels the 0.707 of a centred voice, so at volume 1 the clip
            // passes unchanged; panned fully to one side, that side is scaled by about 1.41.
            for (int i = 0; i < n; ++i, l += dl, r += dr) {
                stereo[2 * i] += in[2 * i] * l / centre;
                stereo[2 * i + 1] += in[2 * i + 1] * r / centre;
            }
        }
        // Storing the exact targets keeps the rounding of the summed steps from carrying into the
        // next block.
        v.left = left;
        v.right = right;
        v.at += static_cast<std::size_t>(n);
        if (v.at >= clip.frames()) {
            end(v);
        }
    }
    if (master_ != 1.0f || masterTarget_ != 1.0f) {
        const float dm = (masterTarget_ - master_) * step;
        float m = master_;
        for (int i = 0; i < frames; ++i, m += dm) {
            stereo[2 * i] *= m;
            stereo[2 * i + 1] *= m;
        }
        master_ = masterTarget_;
    }
}

// Levels and master gain jump to their targets, so the next `render` does not glide from values
// that date from before the skip.
void Mixer::skip(int frames) {
    master_ = masterTarget_;
    for (Voice& v : voices_) {
        if (!v.active) {
            continue;
        }
        levels(v, v.left, v.right);
        v.fresh = false;
        // This may step past the clip's end, but the voice is then ended at once, so `render`
        // never subtracts a position larger than the frame count.
        v.at += static_cast<std::size_t>(std::max(frames, 0));
        if (v.at >= v.clip->frames()) {
            end(v);
        }
    }
}

} // namespace wb
