// wildbeast: runs the game headless.
#include "creature/Wolf_ctrl.h"
#include "engine/World.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "platform/components/AnimationStateMachine.h"

#include <cstdio>

int main() {
    using namespace wb;
    World world;
    world.engineLog().printToStdout();
    world.loadSceneNow("Wolf", [](World& w) {
        w.createObject("Ground").addComponent<GroundPlane>();
        SceneObject& wolf = w.createObject("Wolf");
        wolf.addComponent<AnimationStateMachine>();
        wolf.addComponent<CapsuleMover>();
        wolf.addComponent<Wolf_ctrl>();
    });
    auto& in = world.scriptedInput();
    in.at(0, ScriptedInput::Change::hold(Key::ArrowUp));
    in.at(0, ScriptedInput::Change::axis("Vertical", 1.0f));
    for (int f = 0; f < 180; ++f) {
        world.step(1.0f / 60.0f);
        if (f % 60 == 59) {
            SceneObject* wolf = world.findObject("Wolf");
            Vector3 p = wolf->transform().position();
            std::printf("frame %d: wolf at (%.2f, %.2f, %.2f)\n", f, p.x, p.y, p.z);
        }
    }
    return 0;
}
