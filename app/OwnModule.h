#pragma once
// Opens one of the executable's own modules (a shared object it loads only when a run needs
// what the module holds), so that each loader only looks up its entry points.

#include <string>

namespace wb {

// The module `file`, found beside the executable (findModuleBeside) and opened once its
// version function `versionSymbol` answers `version`; kept open for the process's life. On
// failure nullptr, and `error` begins with `what` ("the display module, …, ") and says why.
void* openOwnModule(const std::string& file, const char* versionSymbol, int version,
                    const std::string& what, std::string& error);

// `name` in a module openOwnModule gave, cast to the function type F (nullptr if absent).
void* ownModuleSymbol(void* module, const char* name);
template <class F> F ownModuleFunction(void* module, const char* name) {
    return reinterpret_cast<F>(ownModuleSymbol(module, name));
}

} // namespace wb
