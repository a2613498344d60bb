#pragma once
// A world for tests: scenes built in code, frames stepped with a fixed frame time, and every
// log line captured.

#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb::test {

class TestWorld {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    TestWorld() { world.engineLog().capture(true); }

    // Builds a scene; creation steps run when `build` returns.
    template <class F> void scene(std::string name, F&& build) {
        world.loadSceneNow(std::move(name), [&](World& w) { build(w); });
    }
    SceneObject& object(std::string name, SceneObject* parent = nullptr) {
        return world.createObject(std::move(name), parent);
    }
    void step(float frameTime = kFrameTime) { world.step(frameTime); }
    void steps(int n, float frameTime = kFrameTime) {
        for (int i = 0; i < n; ++i) {
            world.step(frameTime);
        }
    }
    ScriptedInput& input() { return world.scriptedInput(); }
    std::vector<std::string> log() const { return world.engineLog().capturedTexts(); }
    // True when `line` was logged (exactly).
    bool logged(const std::string& line) const;
    int countLogged(const std::string& line) const;

    World world;
};

} // namespace wb::test
