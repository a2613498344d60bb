// The display module's entry points (see DisplayModule.h).
#include "app/display/DisplayModule.h"

#include "app/display/SdlDisplay.h"

extern "C" {

__attribute__((visibility("default"))) int wb_display_module_version() {
    return wb::kDisplayInterfaceVersion;
}

__attribute__((visibility("default"))) wb::GameDisplay*
wb_display_module_open(const wb::GameDisplay::Request* request, wb::World* world,
                       wb::RecordingGui* gui, wb::RecordingKeyboard* keyboard, std::string* error) {
    // Gives up ownership so that a bare pointer crosses the C entry point; openDisplay puts it
    // back into a unique_ptr. A failed open releases null, with the reason in `error`.
    return wb::openSdlDisplay(*request, *world, *gui, *keyboard, *error).release();
}
}
