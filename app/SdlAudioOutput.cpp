#include "app/SdlAudioOutput.h"

#include "platform/services/SoundClip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace wb {

namespace {

// A quarter second of queue; play starts once 40 ms are there and keeps at most 120 ms.
constexpr std::size_t kQueueFrames = SoundClip::kSampleRate / 4;
constexpr std::size_t kStartFrames = SoundClip::kSampleRate / 25;
constexpr std::size_t kMostQueued = SoundClip::kSampleRate * 12 / 100;

} // namespace

SdlAudioOutput::SdlAudioOutput() : queue_(kQueueFrames) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    SDL_AudioSpec want{};
    want.freq = SoundClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::fill;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for a callback in progress
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::write(const float* stereo, int frames) {
    queue_.push(stereo, static_cast<std::size_t>(frames));
}

void SdlAudioOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    auto& out = *static_cast<SdlAudioOutput*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
    if (!out.flowing_ && out.queue_.available() >= kStartFrames) {
        out.flowing_ = true;
    }
    std::size_t got = 0;
    if (out.flowing_) {
        out.queue_.dropOldest(kMostQueued);
        got = out.queue_.pop(samples, frames);
        if (got < frames) {
            out.flowing_ = false; // ran dry: gather again before going on
        }
    }
    std::fill(samples + 2 * got, samples + 2 * frames, 0.0f);
}

} // namespace wb
