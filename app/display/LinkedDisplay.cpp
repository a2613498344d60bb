// The display linked into the program itself (tests, benchmarks, the browser build).
#include "app/display/SdlDisplay.h"

namespace wb {

std::unique_ptr<GameDisplay> openDisplay(const GameDisplay::Request& request, World& world,
                                         RecordingGui& gui, RecordingKeyboard& keyboard,
                                         std::string& error) {
    return openSdlDisplay(request, world, gui, keyboard, error);
}

} // namespace wb
