/*
 * Finds a module beside the executable, loads it and checks its version before handing out the
 * handle through which callers look up entry points. Each failure gives nullptr and a message.
 */
#include "app/OwnModule.h"

#include "app/AssetLocation.h"

#include <dlfcn.h>

namespace wb {

void* openOwnModule(const std::string& file, const char* versionSymbol, int version,
                    const std::string& what, std::string& error) {
    std::string tried;
    const std::string path = findModuleBeside(file, tried);
    if (path.empty()) {
        error = what + "is missing (looked for " + tried + ")";
        return nullptr;
    }
    // Never closed: what the modules load (the GL driver and SDL, OpenSSL's start) leaves
    // threads and handlers behind.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Read straight after the failed dlopen, since a later dl call could replace the message.
        const char* e = dlerror();
        error = what + "cannot be loaded: " + (e != nullptr ? e : path);
        return nullptr;
    }
    auto versionOf = ownModuleFunction<int (*)()>(handle, versionSymbol);
    // A missing version function counts as a mismatch, and is tested first so that null is never
    // called.
    if (versionOf == nullptr || versionOf() != version) {
        error = what + path + ", is not one built with this executable";
        return nullptr;
    }
    return handle;
}

void* ownModuleSymbol(void* module, const char* name) {
    return dlsym(module, name);
}

} // namespace wb
