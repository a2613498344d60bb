// Feeds arbitrary bytes to the scene loader with the game's own component registry and the
// shipped assets, and plays what it accepts for a few frames with keys held, a pointer tap and
// typed text: a scene the loader accepts must never crash a frame. The sanitizers are the check.

#include "app/GameComponents.h"
#include "engine/World.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/gui/RecordingGui.h"
#include "engine/gui/RecordingKeyboard.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/DirectoryResources.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/SceneLoader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

struct Shared {
    wb::EngineLog log;
    wb::ComponentRegistry registry;
    wb::DirectoryResources resources{WB_ASSET_DIR, log};
    wb::SceneLoader loader{std::filesystem::path(WB_ASSET_DIR) / "scenes", registry, resources};
    // Loads never answer: ad events would arrive from the network's thread after the world of
    // their input is gone, which says nothing about the scene.
    wb::SimulatedAdNetwork ads{wb::SimulatedAdConfig{wb::SimulatedAdMode::Silent}};
    Shared() { wb::registerGameComponents(registry); }
};

Shared& shared() {
    static Shared s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Shared& s = shared();
    std::string error;
    wb::World::ScenePlan plan = s.loader.prepareText(
        std::string(reinterpret_cast<const char*>(data), size), "Fuzz.json", error);
    if (!plan) {
        return 0;
    }
    wb::World world;
    wb::RecordingGui gui(world.services().screenState());
    wb::RecordingKeyboard keyboard;
    world.services().screenState().set(1080, 1920, 420.0f);
    world.services().setResources(&s.resources);
    world.services().setGui(&gui);
    world.services().setKeyboard(&keyboard);
    world.services().setAds(&s.ads);
    world.setSceneSource(s.loader.source());
    world.loadSceneNow("Fuzz", plan);
    wb::ScriptedInput& input = world.services().scriptedInput();
    input.hold(wb::Key::ArrowUp);
    input.setAxis("Vertical", 1.0f);
    input.setAxis("Horizontal", -0.5f);
    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 2) {
            input.tap(wb::Key::Space);
            input.tapPointer(0);
            gui.queuePointerTap(540.0f, 960.0f);
            gui.queueKey(wb::Key::Tab);
        }
        if (frame == 3) {
            keyboard.typeText("de");
            keyboard.finish();
            input.tap(wb::Key::KeyF);
            input.hold(wb::Key::Digit2);
        }
        world.step(1.0f / 60.0f);
    }
    return 0;
}
