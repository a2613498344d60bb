/*
 * Chooses the fonts' root folder: the cast gives null for resources that are not a directory,
 * leaving an empty path.
 */
#include "engine/render/PassFonts.h"

#include "engine/World.h"
#include "engine/resources/DirectoryResources.h"

namespace wb {

std::unique_ptr<FontLibrary> fontsFor(World& world) {
    const auto* directory = dynamic_cast<const DirectoryResources*>(&world.services().resources());
    return std::make_unique<FontLibrary>(directory ? directory->root() : std::filesystem::path());
}

} // namespace wb
