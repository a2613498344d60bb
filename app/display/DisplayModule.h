#pragma once
// The entry points of the display module, the shared object that holds SdlDisplay (and SDL,
// OpenGL and Xlib with it) for the desktop executable, which opens it with dlopen only when a
// picture or a window is asked for (DisplayLoader.cpp). The module leaves every engine symbol
// to the executable, which exports them, so there is one world, one log and one allocator.

#include "app/display/GameDisplay.h"

#include <string>

namespace wb {

// The module's file, beside the executable or where an installed game keeps its modules
// (findModuleBeside).
inline constexpr const char* kDisplayModuleFile = "wildbeast-display.so";

using DisplayModuleVersionFn = int (*)();
using DisplayModuleOpenFn = GameDisplay* (*)(const GameDisplay::Request* request, World* world,
                                             RecordingGui* gui, RecordingKeyboard* keyboard,
                                             std::string* error);

} // namespace wb

extern "C" {
// kDisplayInterfaceVersion as the module was built.
int wb_display_module_version();
// openSdlDisplay; the caller owns the display (nullptr with `error` set).
wb::GameDisplay* wb_display_module_open(const wb::GameDisplay::Request* request, wb::World* world,
                                        wb::RecordingGui* gui, wb::RecordingKeyboard* keyboard,
                                        std::string* error);
}
