#pragma once
// Where the game's assets are: beside the executable, so an installed or copied game plays
// wherever it is put. From the executable's folder the assets are at WB_ASSETS_FROM_EXE
// ("../share/wildbeast/assets" for an installed game and for the build tree, which links it to
// the source's assets), or in "assets" right beside it (a game unpacked in one folder).

#include <string>

namespace wb {

// The folder of the running executable, with a trailing slash; "" when the system cannot say.
std::string executableFolder();

// The first candidate below `exeFolder` that holds the scene files; "" when none does, with
// `tried` listing where it looked.
std::string findAssetsBeside(const std::string& exeFolder, std::string& tried);

// The module `file` (a shared object the executable loads when a run needs it) right beside
// the executable (the build tree) or in WB_MODULES_FROM_EXE ("../lib/wildbeast", an installed
// game); "" when neither has it, with `tried` listing where it looked.
std::string findModuleBeside(const std::string& file, std::string& tried);

} // namespace wb
