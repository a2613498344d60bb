// The desktop executable's debug geography: the responder comes from the loopback module,
// loaded only when a debug geography is asked for (see LoopbackModule.h).
#include "app/DebugGeography.h"
#include "app/OwnModule.h"
#include "app/loopback/LoopbackModule.h"

namespace wb {

namespace {

struct Module {
    LoopbackModuleOpenFn open = nullptr;
    LoopbackModuleCloseFn close = nullptr;
    std::string error;
};

Module load() {
    Module m;
    void* handle =
        openOwnModule(kLoopbackModuleFile, "wb_loopback_module_version", kLoopbackInterfaceVersion,
                      "the loopback module, which serves the answer, ", m.error);
    if (handle == nullptr) {
        return m;
    }
    m.open = ownModuleFunction<LoopbackModuleOpenFn>(handle, "wb_loopback_module_open");
    m.close = ownModuleFunction<LoopbackModuleCloseFn>(handle, "wb_loopback_module_close");
    // Both or neither: without the close function a responder could not be freed, so a missing
    // close clears open as well, the one field the constructor tests.
    if (m.open == nullptr || m.close == nullptr) {
        m.open = nullptr;
        m.error = "the loopback module lacks its open or close function";
    }
    return m;
}

} // namespace

DebugGeography::DebugGeography(std::string_view code) {
    // Loaded once for the whole process. A failed load is kept too, so later constructions report
    // the same problem without another attempt.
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
    // With the module's close function as deleter, the responder is deleted by the module that
    // allocated it, once the last shared owner goes.
    responder_ = std::shared_ptr<LoopbackResponder>(static_cast<LoopbackResponder*>(responder),
                                                    module.close);
    lookupUrl_ = url;
    // An empty address means the responder is not listening; it is still held, and closed like a
    // working one.
    if (lookupUrl_.empty()) {
        problem_ = "no loopback port for the responder";
    }
}

DebugGeography::~DebugGeography() = default;

} // namespace wb
