/*
 * Resolves the folder of the running program, then tests a short list of places relative to it and
 * returns the first that exists on disk. The asset lookup is given the folder by its caller, while
 * the module lookup asks for it itself. Both stop at once when the folder is unknown, since the
 * relative paths would otherwise be searched from the working directory.
 */
#include "app/AssetLocation.h"

#ifdef __EMSCRIPTEN__
#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>
#endif

#include <filesystem>
#include <system_error>

#ifndef WB_MODULES_FROM_EXE
#define WB_MODULES_FROM_EXE "../lib/wildbeast"
#endif
#ifndef WB_ASSETS_FROM_EXE
#define WB_ASSETS_FROM_EXE "../share/wildbeast/assets"
#endif

namespace wb {

std::string executableFolder() {
#ifdef __EMSCRIPTEN__
    // The page's files: SDL knows where emscripten put them.
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return "";
    }
    // SDL leaves this buffer to the caller, so the text is copied before it is freed.
    std::string folder(base);
    SDL_free(base);
    return folder;
#else
    // The system's own record of the running executable (not the working directory or argv[0],
    // which a caller chooses), with links resolved.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) {
        return "";
    }
    return exe.parent_path().string() + "/";
#endif
}

std::string findAssetsBeside(const std::string& exeFolder, std::string& tried) {
    tried.clear();
    if (exeFolder.empty()) {
        tried = "(the executable's folder is unknown)";
        return "";
    }
    namespace fs = std::filesystem;
    for (const char* relative : {WB_ASSETS_FROM_EXE, "assets"}) {
        // From /opt/game/bin/ the default path becomes /opt/game/share/wildbeast/assets; the
        // folding is textual and follows no links.
        fs::path candidate = (fs::path(exeFolder) / relative).lexically_normal();
        std::error_code ec;
        // Asking for the scenes subfolder passes over an unrelated assets folder. With an error
        // code, an unreadable path counts as absent instead of throwing.
        if (fs::is_directory(candidate / "scenes", ec)) {
            return candidate.string();
        }
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    return "";
}

std::string findModuleBeside(const std::string& file, std::string& tried) {
    tried.clear();
    const std::string folder = executableFolder();
    if (folder.empty()) {
        tried = "(the executable's folder is unknown)";
        return "";
    }
    namespace fs = std::filesystem;
    for (const fs::path& candidate :
         {fs::path(folder) / file, (fs::path(folder) / WB_MODULES_FROM_EXE / file)}) {
        const fs::path path = candidate.lexically_normal();
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            return path.string();
        }
        tried += (tried.empty() ? "" : ", ") + path.string();
    }
    return "";
}

} // namespace wb
