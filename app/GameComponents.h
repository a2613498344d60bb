#pragma once
// Every component class that scene files may name, with its fields and bindable operations.

#include "engine/scenes/ComponentRegistry.h"

namespace wb {

void registerGameComponents(ComponentRegistry& registry);

} // namespace wb
