// The desktop executable's display: the display module, loaded the first time a display is
// opened. A headless run that asks for no picture never gets here, so it maps none of SDL,
// OpenGL or the window system's libraries.
#include "app/AssetLocation.h"
#include "app/display/DisplayModule.h"

#include <dlfcn.h>

namespace wb {

namespace {

struct Module {
    DisplayModuleOpenFn open = nullptr;
    std::string error;
};

Module load() {
    Module m;
    const std::string why = "the display module, needed for --window and --screenshot, ";
    std::string tried;
    const std::string path = findModuleBeside(kDisplayModuleFile, tried);
    if (path.empty()) {
        m.error = why + "is missing (looked for " + tried + ")";
        return m;
    }
    // Kept for the process's life: the GL driver and SDL leave threads and handlers behind.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* e = dlerror();
        m.error = why + "cannot be loaded: " + (e != nullptr ? e : path);
        return m;
    }
    auto version =
        reinterpret_cast<DisplayModuleVersionFn>(dlsym(handle, "wb_display_module_version"));
    auto open = reinterpret_cast<DisplayModuleOpenFn>(dlsym(handle, "wb_display_module_open"));
    if (version == nullptr || open == nullptr || version() != kDisplayInterfaceVersion) {
        m.error = why + path + ", is not one built with this executable";
        return m;
    }
    m.open = open;
    return m;
}

} // namespace

std::unique_ptr<GameDisplay> openDisplay(const GameDisplay::Request& request, World& world,
                                         RecordingGui& gui, RecordingKeyboard& keyboard,
                                         std::string& error) {
    static const Module module = load();
    if (module.open == nullptr) {
        error = module.error;
        return nullptr;
    }
    return std::unique_ptr<GameDisplay>(module.open(&request, &world, &gui, &keyboard, &error));
}

} // namespace wb
