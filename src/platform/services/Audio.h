#pragma once
// The game's sound: voices that play clips once from their start, placed in the world or not.
// Where they are heard from (a listener on the main camera), how loud and how far to each side
// is the engine's business, and so is where the mix goes (a device, a file, nowhere).
//
// A voice starts in the frame it is asked for and lasts its clip's length of game time. Whether
// a clip still sounds is a question of game time that the caller can answer itself (see
// SoundSource); the engine never reports back, so the game behaves the same with any output.

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace wb {

class SceneObject;
class SoundClip;

// How one voice sounds.
struct VoiceSettings {
    float volume = 1.0f;
    // Placed voices are panned and fade with distance from the listener; the others (the UI)
    // sound the same in both ears at their volume.
    bool placed = true;
    Vector3 position;
    // While it lives, the voice is where this object is (a creature's steps follow it); a voice
    // whose object is destroyed stops.
    Ref<SceneObject> follow;
    // Full volume up to this distance (metres); beyond it the level falls as distance grows
    // (half at twice the distance).
    float fullVolumeDistance = 5.0f;
};

class Audio {
public:
    using Voice = std::uint32_t; // 0: no voice

    virtual ~Audio() = default;
    // Starts `clip` from its start: a voice id, or 0 for an empty clip. Allocation-free.
    virtual Voice play(std::shared_ptr<const SoundClip> clip, const VoiceSettings& settings) = 0;
    // Ends a voice early; unknown or ended voices are ignored.
    virtual void stop(Voice voice) = 0;
    // Plays the packaged clip at `path` ("sounds/bite") once at `position` in the world. A path
    // with no clip behind it plays nothing (and is told once in the log).
    virtual void playOneShot(std::string_view path, Vector3 position, float volume = 1.0f) = 0;
    // The same for a sound of the interface: not placed.
    virtual void playInterface(std::string_view path, float volume = 1.0f) = 0;
};

} // namespace wb
