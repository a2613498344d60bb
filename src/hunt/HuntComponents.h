#pragma once
// The classes of hunt/ that scene files may name: the prey, the breakable targets and the hits
// that an attack's animation lands on them.

#include "hunt/AttackHits.h"
#include "hunt/BreakableTarget.h"
#include "hunt/Prey.h"
#include "platform/core/SceneFields.h"

namespace wb {

using HuntComponents = ComponentList<Prey, BreakableTarget, AttackHits>;

} // namespace wb
