// The desktop executable's display: the display module, loaded the first time a display is
// opened. A headless run that asks for no picture never gets here, so it maps none of SDL,
// OpenGL or the window system's libraries.
#include "app/OwnModule.h"
#include "app/display/DisplayModule.h"

namespace wb {

namespace {

struct Module {
    DisplayModuleOpenFn open = nullptr;
    std::string error;
};

Module load() {
    Module m;
    void* handle =
        openOwnModule(kDisplayModuleFile, "wb_display_module_version", kDisplayInterfaceVersion,
                      "the display module, needed for --window and --screenshot, ", m.error);
    if (handle != nullptr) {
        m.open = ownModuleFunction<DisplayModuleOpenFn>(handle, "wb_display_module_open");
        if (m.open == nullptr) {
            m.error = "the display module has no wb_display_module_open";
        }
    }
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
