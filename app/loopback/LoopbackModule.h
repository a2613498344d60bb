#pragma once
// The entry points of the loopback module, the shared object that holds the debug geography's
// responder (LoopbackResponder, on cpp-httplib) for the desktop executable. cpp-httplib starts
// OpenSSL when it is loaded and brings it, brotli and zlib along, so the executable loads it
// only for --debug-geography (DebugGeographyLoader.cpp); everything else of the engine the
// module leaves to the executable.

#include <string>

namespace wb {

inline constexpr const char* kLoopbackModuleFile = "wildbeast-loopback.so";
// Moves on whenever the entry points change.
inline constexpr int kLoopbackInterfaceVersion = 1;

using LoopbackModuleVersionFn = int (*)();
using LoopbackModuleOpenFn = void* (*)(const std::string* path, const std::string* body,
                                       const std::string* contentType, std::string* url);
using LoopbackModuleCloseFn = void (*)(void* responder);

} // namespace wb

extern "C" {
// kLoopbackInterfaceVersion as the module was built.
int wb_loopback_module_version();
// A LoopbackResponder serving `body` at `path`; `url` is its base address, or "" when it got
// no port. The caller ends it with wb_loopback_module_close.
void* wb_loopback_module_open(const std::string* path, const std::string* body,
                              const std::string* contentType, std::string* url);
void wb_loopback_module_close(void* responder);
}
