#pragma once
// The fonts a 2D pass draws with: read from the fonts/ folder of the world's asset directory
// when its resources come from one, else the system's copy of the default font.

#include "engine/text/FontLibrary.h"

#include <memory>

namespace wb {

class World;

std::unique_ptr<FontLibrary> fontsFor(World& world);

} // namespace wb
