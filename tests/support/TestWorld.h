#pragma once
// A world for tests: scenes built in code, frames stepped with a fixed frame time, and every
// log line captured. Frames run back to back at the game's fast pace: while watched I/O is
// pending (watchIo: a real web request, an ad load or opening), game time does not run ahead of the
// wall clock, so answers arrive at the game time a realtime run would see them.

#include "engine/FramePacer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace wb::test {

class TestWorld {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    TestWorld() { world.services().engineLog().capture(true); }

    // Builds a scene; creation steps run when `build` returns.
    template <class F> void scene(std::string name, F&& build) {
        world.loadSceneNow(std::move(name), [&](World& w) { build(w); });
    }
    SceneObject& object(std::string_view name, SceneObject* parent = nullptr) {
        return world.createObject(name, parent);
    }
    void step(float frameTime = kFrameTime) {
        pacer.beforeFrame(world.services().frameClock().nextFrameStart());
        world.step(frameTime);
    }
    void steps(int n, float frameTime = kFrameTime) {
        for (int i = 0; i < n; ++i) {
            step(frameTime);
        }
    }
    // Paces frames while `pendingIo` reports I/O in flight.
    void watchIo(FramePacer::Probe pendingIo) { pacer.watch(std::move(pendingIo)); }
    ScriptedInput& input() { return world.services().scriptedInput(); }
    std::vector<std::string> log() const { return world.services().engineLog().capturedTexts(); }
    // True when `line` was logged (exactly).
    bool logged(const std::string& line) const;
    int countLogged(const std::string& line) const;

    World world;
    FramePacer pacer;
};

} // namespace wb::test
