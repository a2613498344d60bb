#pragma once
// Reads a WAV file's bytes into a clip: RIFF/WAVE with PCM 16-bit or 32-bit float samples
// (plain or extensible format), one or two channels, at the engine's rate of 48 kHz. Bounded:
// at most kMaxSeconds of sound. Anything else is refused with one message saying what is wrong
// ("sample rate 44100 Hz; clips must be 48000 Hz"), never read halfway.

#include "platform/services/SoundClip.h"

#include <cstddef>
#include <string>

namespace wb {

constexpr int kMaxClipSeconds = 60;

bool readWav(const unsigned char* bytes, std::size_t size, SoundClip& clip, std::string& error);

} // namespace wb
