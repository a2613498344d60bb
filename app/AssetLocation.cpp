#include "app/AssetLocation.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <filesystem>
#include <system_error>

#ifndef WB_ASSETS_FROM_EXE
#define WB_ASSETS_FROM_EXE "../share/wildbeast/assets"
#endif

namespace wb {

std::string executableFolder() {
    // SDL asks the system for the executable's own path (not the working directory or argv[0]).
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return "";
    }
    std::string folder(base);
    SDL_free(base);
    return folder;
}

std::string findAssetsBeside(const std::string& exeFolder, std::string& tried) {
    tried.clear();
    if (exeFolder.empty()) {
        tried = "(the executable's folder is unknown)";
        return "";
    }
    namespace fs = std::filesystem;
    for (const char* relative : {WB_ASSETS_FROM_EXE, "assets"}) {
        fs::path candidate = (fs::path(exeFolder) / relative).lexically_normal();
        std::error_code ec;
        if (fs::is_directory(candidate / "scenes", ec)) {
            return candidate.string();
        }
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    return "";
}

} // namespace wb
