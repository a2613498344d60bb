#pragma once
// What a level's round counts: a prey animal to catch or a target to break. The hunt's components
// derive from it, the round finds them in its scene and counts those that are done, and the trace
// writes each one's state.

#include "platform/core/Component.h"

namespace wb {

class HuntTarget : public Component {
public:
    // Caught or broken: counts toward the round's score from this frame on, and never stops
    // counting.
    virtual bool done() const = 0;
    // The state the trace writes as "target":{"state":NAME}: "wander", "flee", "hit", "down",
    // "standing", "broken".
    virtual const char* stateName() const = 0;

    // How far around its object's position an attack still meets it (metres).
    virtual float hitRadius() const { return 0.5f; }
    // An attack met it: its hit reaction and sound, once. False when nothing happened (it was
    // done already, or takes no hits).
    virtual bool takeHit() { return false; }
};

} // namespace wb
