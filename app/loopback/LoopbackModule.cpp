// The loopback module's entry points (see LoopbackModule.h).
#include "app/loopback/LoopbackModule.h"

#include "engine/web/LoopbackResponder.h"

extern "C" {

__attribute__((visibility("default"))) int wb_loopback_module_version() {
    return wb::kLoopbackInterfaceVersion;
}

__attribute__((visibility("default"))) void* wb_loopback_module_open(const std::string* path,
                                                                     const std::string* body,
                                                                     const std::string* type,
                                                                     std::string* url) {
    // Handed out as void*, so the caller needs no definition of the type. It is returned even when
    // it is not listening, and must be closed then too.
    auto* responder = new wb::LoopbackResponder(*path, *body, *type);
    *url = responder->listening() ? responder->baseUrl() : std::string();
    return responder;
}

__attribute__((visibility("default"))) void wb_loopback_module_close(void* responder) {
    // The cast restores the type that wb_loopback_module_open erased, so the destructor runs; null
    // does nothing.
    delete static_cast<wb::LoopbackResponder*>(responder);
}
}
