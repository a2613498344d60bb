#pragma once
// The display made of SDL, OpenGL and, on X11, Xlib: the renderer (offscreen, or the window's),
// the GameWindow with its devices, and SdlAudioOutput as the speaker. The same code is linked
// into tests and the browser build and, for the desktop executable, built as the display module
// (DisplayModule.cpp), which the executable loads only when a picture or a window is asked for.

#include "app/display/GameDisplay.h"

namespace wb {

std::unique_ptr<GameDisplay> openSdlDisplay(const GameDisplay::Request& request, World& world,
                                            RecordingGui& gui, RecordingKeyboard& keyboard,
                                            std::string& error);

} // namespace wb
