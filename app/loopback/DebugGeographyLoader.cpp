// The desktop executable's debug geography: the responder comes from the loopback module,
// loaded only when a debug geography is asked for (see LoopbackModule.h).
#include "app/AssetLocation.h"
#include "app/DebugGeography.h"
#include "app/loopback/LoopbackModule.h"

#include <dlfcn.h>

namespace wb {

namespace {

struct Module {
    LoopbackModuleOpenFn open = nullptr;
    LoopbackModuleCloseFn close = nullptr;
    std::string error;
};

Module load() {
    Module m;
    const std::string why = "the loopback module, which serves the answer, ";
    std::string tried;
    const std::string path = findModuleBeside(kLoopbackModuleFile, tried);
    if (path.empty()) {
        m.error = why + "is missing (looked for " + tried + ")";
        return m;
    }
    // Kept for the process's life, as cpp-httplib's OpenSSL start is.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* e = dlerror();
        m.error = why + "cannot be loaded: " + (e != nullptr ? e : path);
        return m;
    }
    auto version =
        reinterpret_cast<LoopbackModuleVersionFn>(dlsym(handle, "wb_loopback_module_version"));
    m.open = reinterpret_cast<LoopbackModuleOpenFn>(dlsym(handle, "wb_loopback_module_open"));
    m.close = reinterpret_cast<LoopbackModuleCloseFn>(dlsym(handle, "wb_loopback_module_close"));
    if (version == nullptr || m.open == nullptr || m.close == nullptr ||
        version() != kLoopbackInterfaceVersion) {
        m.open = nullptr;
        m.error = why + path + ", is not one built with this executable";
    }
    return m;
}

} // namespace

DebugGeography::DebugGeography(std::string_view code) {
    static const Module module = load();
    if (module.open == nullptr) {
        problem_ = module.error;
        return;
    }
    const std::string path = "/json.gp";
    const std::string body = answerFor(code);
    const std::string type = "application/json";
    std::string url;
    void* responder = module.open(&path, &body, &type, &url);
    responder_ = std::shared_ptr<LoopbackResponder>(static_cast<LoopbackResponder*>(responder),
                                                    module.close);
    lookupUrl_ = url;
    if (lookupUrl_.empty()) {
        problem_ = "no loopback port for the responder";
    }
}

DebugGeography::~DebugGeography() = default;

} // namespace wb
