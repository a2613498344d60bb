#pragma once
// Which folders' component classes this game's scene files may name.

#include "engine/scenes/ComponentRegistry.h"

namespace wb {

void registerGameComponents(ComponentRegistry& registry);

} // namespace wb
