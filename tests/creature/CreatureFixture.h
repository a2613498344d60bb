#pragma once
// A level with a ground plane and one creature object carrying an animation controller and a
// character mover, driven by scripted input.

#include "engine/input/ScriptedInput.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/GroundPlane.h"
#include "platform/components/AnimationStateMachine.h"
#include "support/TestWorld.h"

#include <vector>

namespace wb::test {

// A character mover whose grounded state the test sets; it records every displacement.
class SpyMover : public CharacterMover {
public:
    SpyMover() { grounded_ = true; }
    void setGround(bool ground) { grounded_ = ground; }
    std::vector<Vector3> moves;
    Vector3 velocity() const override { return {}; }

protected:
    void moveElsewhere(Vector3 d) override {
        moves.push_back(d);
        transform().setLocalPosition(transform().localPosition() + d);
    }
};

// One frame's input: keys held from now on, keys tapped (pressed and released within the frame),
// pointer buttons pressed.
struct FrameInput {
    std::vector<Key> held = {};
    std::vector<Key> taps = {};
    std::vector<int> pointers = {};
};

inline void apply(ScriptedInput& in, const FrameInput& f) {
    for (Key k : f.held) {
        in.hold(k);
    }
    for (Key k : f.taps) {
        in.tap(k);
    }
    for (int p : f.pointers) {
        in.tapPointer(p);
    }
}

template <class Controller, class Mover = CapsuleMover> struct Creature {
    TestWorld tw;
    SceneObject* object = nullptr;
    Controller* ctrl = nullptr;
    Mover* mover = nullptr;
    AnimationStateMachine* anim = nullptr;

    template <class Tune = void (*)(Controller&)>
    explicit Creature(Tune tune = [](Controller&) {}) {
        tw.scene("Level", [&](World& w) {
            w.createObject("Ground").template addComponent<GroundPlane>();
            object = &w.createObject("Creature");
            anim = &object->addComponent<AnimationStateMachine>();
            mover = &object->addComponent<Mover>();
            ctrl = &object->addComponent<Controller>();
            tune(*ctrl);
        });
    }
    int moving() const { return anim->integer("moving"); }
    int battle() const { return anim->integer("battle"); }
    Vector3 position() const { return object->transform().position(); }
    float yaw() const { return object->transform().localEulerAngles().y; }
};

} // namespace wb::test
