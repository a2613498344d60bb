#pragma once
// The built-in input script of the default run: start-up (answering the consent panel when it
// shows), the menu, the wolf's level with walking, running, a stance change and attacks, and
// back to the menu.

#include <string_view>

namespace wb {

extern const std::string_view kDemoScript;

} // namespace wb
