// Cost of the game's sound per frame (60 frames a second, 800 frames of 48 kHz stereo):
// the mixer alone with 8 voices of the shipped footstep, placed and moving; and the world's
// whole sound step (voices following 8 sources, the listener on the camera, the mix handed to
// a sink) with 8 sources sounding.
#include "engine/World.h"
#include "engine/audio/WorldAudio.h"
#include "engine/resources/DirectoryResources.h"
#include "platform/components/Camera.h"
#include "platform/components/SoundSource.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace wb {
namespace {

constexpr int kFrame = 800;

// Takes the mix and keeps nothing but a sum, so the mixing cannot be optimised away.
class CountingSink : public AudioSink {
public:
    double sum = 0;
    void write(const float* stereo, int frames) override {
        sum += stereo[0] + stereo[2 * frames - 1];
    }
};

void BM_MixOneFrameOfEightVoices(benchmark::State& state) {
    EngineLog log;
    DirectoryResources assets(WB_ASSET_DIR, log);
    auto step = assets.load<SoundClip>("sounds/footstep");
    Mixer mixer;
    Mixer::VoiceId voices[8] = {};
    std::vector<float> out(2 * kFrame);
    float t = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            if (!mixer.playing(voices[i])) {
                voices[i] = mixer.start(step, 1, true, {float(i) - 4, 0, 6}, 5);
            }
            mixer.move(voices[i], {float(i) - 4 + std::sin(t), 0, 6});
        }
        t += 0.01f;
        mixer.render(out.data(), kFrame);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.voicesPlaying();
}
BENCHMARK(BM_MixOneFrameOfEightVoices);

void BM_WorldSoundStepWithEightSources(benchmark::State& state) {
    World world;
    DirectoryResources assets(WB_ASSET_DIR, world.services().engineLog());
    WorldAudio audio(world, assets);
    CountingSink sink;
    audio.addSink(sink);
    world.services().setAudio(&audio);
    auto step = assets.load<SoundClip>("sounds/footstep");
    std::vector<SoundSource*> sources;
    world.loadSceneNow("Level", [&](World& w) {
        w.createObject("Camera").addComponent<Camera>();
        for (int i = 0; i < 8; ++i) {
            SceneObject& o = w.createObject("Source");
            o.transform().setLocalPosition({float(i) - 4, 0, 6});
            auto& s = o.addComponent<SoundSource>();
            s.setClip(step);
            sources.push_back(&s);
        }
    });
    world.step(1.0f / 60);
    for (auto _ : state) {
        world.step(1.0f / 60);
        for (SoundSource* s : sources) {
            if (!s->isPlaying()) {
                s->play();
            }
        }
        audio.endFrame();
    }
    benchmark::DoNotOptimize(sink.sum);
    state.counters["voices"] = audio.mixer().voicesPlaying();
    world.services().setAudio(nullptr);
}
BENCHMARK(BM_WorldSoundStepWithEightSources);

} // namespace
} // namespace wb
