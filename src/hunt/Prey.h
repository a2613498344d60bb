#pragma once
// A prey animal of the hunt: it grazes and wanders about (seeded, so a run repeats), notices its
// hunter within `noticeRadius` and flees away from it at `fleeSpeed` until the hunter is
// `calmRadius` away, steering around what its mover runs into and away from the edges of its
// `area`. A hit (an attack's hit event, see AttackHits) catches it: the hit reaction, a squeal,
// then it lies down for good.
//
// The object carries the prey's CharacterMover; its first child shows it, with the model and
// the AnimationStateMachine, whose integer "state" the prey writes: 0 graze, 1 wander, 2 flee,
// 3 hit, 4 down.

#include "hunt/HuntTarget.h"
#include "hunt/SeededSteps.h"
#include "platform/components/AnimationStateMachine.h"
#include "platform/components/CharacterMover.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneFields.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace wb {

class Prey : public HuntTarget {
public:
    enum class State : std::uint8_t { Graze, Wander, Flee, Hit, Down };

    Ref<SceneObject> hunter;
    // Metres a second: the wandering pace, and the flight, between the hunter's walk and its
    // battle run.
    float wanderSpeed = 2.0f;
    float fleeSpeed = 13.0f;
    float noticeRadius = 14.0f;
    float calmRadius = 26.0f;
    float turnSpeed = 300.0f; // degrees a second
    float gravity = 20.0f;
    float radius = 0.45f; // what an attack must reach
    float hitTime = 0.6f; // seconds of the hit reaction before it lies down
    // The ground it keeps to (x and z; y is not used): inside the fences, less its own width.
    Vector3 areaMin{-120, 0, -95};
    Vector3 areaMax{120, 0, 155};
    // How far from the area's edge it starts to turn back in.
    float edgeMargin = 12.0f;
    int seed = 1;

    void onStart() override;
    void onFrame() override;

    bool done() const override { return state_ == State::Hit || state_ == State::Down; }
    const char* stateName() const override;
    float hitRadius() const override { return radius; }
    bool takeHit() override;

    State state() const { return state_; }
    float heading() const { return heading_; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<Prey>(
            "Prey", field("hunter", &Prey::hunter), field("wanderSpeed", &Prey::wanderSpeed),
            field("fleeSpeed", &Prey::fleeSpeed), field("noticeRadius", &Prey::noticeRadius),
            field("calmRadius", &Prey::calmRadius), field("turnSpeed", &Prey::turnSpeed),
            field("gravity", &Prey::gravity), field("radius", &Prey::radius),
            field("hitTime", &Prey::hitTime), field("areaMin", &Prey::areaMin),
            field("areaMax", &Prey::areaMax), field("edgeMargin", &Prey::edgeMargin),
            field("seed", &Prey::seed), needsSibling<CharacterMover>("CapsuleMover"));
    }

private:
    // Where the prey wants to head (degrees of yaw) and how fast, this frame.
    float wanderHeading(float dt, float& speed);
    float fleeHeading(Vector3 away) const;
    Vector3 inward(Vector3 p) const;
    void setState(State s);

    CharacterMover* mover_ = nullptr;
    AnimationStateMachine* body_ = nullptr;
    SeededSteps steps_;
    Vector3 velocity_;
    float heading_ = 0;     // degrees, 0 along +Z
    float wanderYaw_ = 0;   // where the current stretch of wandering goes
    float stretchLeft_ = 0; // seconds of the current graze or wander stretch
    float detourYaw_ = 0;   // the way round what it ran into
    float detourLeft_ = 0;  // seconds it keeps to the detour
    float blockedFor_ = 0;  // seconds its mover has kept it from moving as asked
    float hitLeft_ = 0;
    State state_ = State::Graze;
    bool grazing_ = true;
};

} // namespace wb
