#pragma once
// The game's mix played by the browser page through an AudioWorklet (48 kHz stereo float):
// each mixed block is posted to the page's sound processor (sound.js), which queues it on the
// audio thread and plays from the queue as SdlAudioOutput's callback does (a little gathered
// before it starts, the delay kept short). SDL's own Web Audio output uses a
// ScriptProcessorNode on the page's thread, which browsers deprecate; it remains the choice
// where the page has no AudioWorklet (an insecure origin, an old browser).

#include "engine/audio/AudioSink.h"

#include <memory>

namespace wb {

class PageAudioOutput final : public AudioSink {
public:
    // None where the page cannot play through an AudioWorklet.
    static std::unique_ptr<PageAudioOutput> open();

    void write(const float* stereo, int frames) override;

private:
    PageAudioOutput() = default;
};

} // namespace wb
