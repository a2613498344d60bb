#include "app/display/SdlAudioOutput.h"

#include "platform/services/SoundClip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace wb {

namespace {

// A quarter second of queue; play starts once 40 ms are there and keeps at most 120 ms.
constexpr std::size_t kQueueFrames = SoundClip::kSampleRate / 4;
constexpr std::size_t kStartFrames = SoundClip::kSampleRate / 25;
constexpr std::size_t kMostQueued = SoundClip::kSampleRate * 12 / 100;

} // namespace

SdlAudioOutput::SdlAudioOutput() : queue_(kQueueFrames) {}

bool SdlAudioOutput::openDevice(std::string& error) {
    SDL_AudioSpec want{};
    want.freq = SoundClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Without changes allowed, SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string& error) {
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    // A driver named by SDL_AUDIODRIVER is the only one tried, as SDL does by itself.
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    if (asked != nullptr && *asked != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return nullptr;
        }
        if (!out->openDevice(error)) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        return out;
    }
    // Otherwise SDL's drivers in its order, less those that cannot help: the stand-ins that
    // play to nobody (dummy, disk), and ALSA and sndio (which plays through ALSA) where there is
    // no sound card: ALSA would tell the terminal so in lines of its own before failing.
    std::error_code ec;
    const bool soundCards = std::filesystem::exists("/dev/snd", ec);
    error = "no audio driver found a device";
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string driver = SDL_GetAudioDriver(i);
        if (driver == "dummy" || driver == "disk" ||
            ((driver == "alsa" || driver == "sndio") && !soundCards)) {
            continue;
        }
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
        const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!started) {
            error = SDL_GetError();
            continue;
        }
        if (out->openDevice(error)) {
            return out;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return nullptr;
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
