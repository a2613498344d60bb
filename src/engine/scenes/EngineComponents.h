#pragma once
// The component classes of the engine and the platform that scene files may name: physics,
// animation, sound, lights, cameras, models, scene links, the on-screen controls and the
// retained UI.

#include "engine/scenes/ComponentRegistry.h"

namespace wb {

void registerEngineComponents(ComponentRegistry& registry);

} // namespace wb
