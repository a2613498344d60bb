// Cost of the input layer per frame: SDL events translated and sampled with two fingers on the
// on-screen controls (a stick drag and a button tapped), and the queries a creature controller
// makes of the combined input each frame.
#include "engine/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/input/TouchControls.h"

#include <benchmark/benchmark.h>

namespace wb {
namespace {

// A level's controls: the stick and twelve buttons, as the shipped levels have them.
TouchControls& addControls(World& w) {
    auto& tc = w.createObject("TouchControls").addComponent<TouchControls>();
    tc.stick.forwardKey = Key::ArrowUp;
    const Key keys[] = {Key::Space, Key::ArrowUp, Key::KeyM, Key::Digit2, Key::KeyO, Key::Digit1,
                        Key::KeyU,  Key::KeyI,    Key::KeyF, Key::KeyC,   Key::KeyP, Key::KeyA};
    for (int i = 0; i < 12; ++i) {
        TouchControls::Button b;
        const int column = i % 3;
        const int row = i / 3;
        b.offset = {60.0f + 80.0f * static_cast<float>(column),
                    60.0f + 80.0f * static_cast<float>(row)};
        b.binding.key = keys[i];
        tc.buttons.push_back(b);
    }
    return tc;
}

void BM_FramesWithTwoFingers(benchmark::State& state) {
    World w;
    TouchControls* tc = nullptr;
    w.loadSceneNow("Level", [&](World& world) { tc = &addControls(world); });
    SdlInput sdl(w.services().deviceInput(), w.services().touchScreen(), {});
    sdl.setView(Letterbox::fit(1080, 1920, 540, 960), 540, 960);
    const Vector2 stick = tc->stickArea().centre;
    const Vector2 button = tc->buttonArea(3).centre;
    auto finger = [&](Uint32 type, SDL_FingerID id, Vector2 screen) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = screen.x / 1080.0f;
        e.tfinger.y = screen.y / 1920.0f;
        sdl.handle(e);
    };
    finger(SDL_FINGERDOWN, 1, stick);
    long frame = 0;
    for (auto _ : state) {
        finger(SDL_FINGERMOTION, 1, {stick.x + static_cast<float>(frame % 100), stick.y - 80});
        finger(frame % 2 ? SDL_FINGERUP : SDL_FINGERDOWN, 2, button);
        SDL_Event key{};
        key.type = frame % 2 ? SDL_KEYUP : SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_U;
        sdl.handle(key);
        w.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(w.services().input().axis("Vertical"));
        ++frame;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FramesWithTwoFingers);

// What Wolf_ctrl asks each frame: three held keys, four pointer and key presses, two axes.
void BM_ControllerQueries(benchmark::State& state) {
    World w;
    w.loadSceneNow("Level", [&](World& world) { addControls(world); });
    w.services().scriptedInput().hold(Key::ArrowUp);
    w.services().scriptedInput().setAxis("Vertical", 0.5f);
    w.step(1.0f / 60.0f);
    const InputSource& in = w.services().input();
    for (auto _ : state) {
        int n = in.keyHeld(Key::Digit2) + in.keyHeld(Key::Digit1) + in.keyHeld(Key::ArrowUp);
        n += in.pointerPressed(0) + in.pointerPressed(1) + in.pointerPressed(2);
        n += in.keyPressed(Key::Space) + in.keyPressed(Key::KeyM) + in.keyPressed(Key::KeyO) +
             in.keyPressed(Key::KeyI) + in.keyPressed(Key::KeyU);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(in.axis("Vertical") + in.axis("Horizontal"));
    }
}
BENCHMARK(BM_ControllerQueries);

} // namespace
} // namespace wb
