#pragma once
// The classes of screen_gui/ that scene files may name: the screen scaling controller and the
// loading indicator.

#include "platform/core/SceneFields.h"
#include "screen_gui/LoadingIndicator.h"
#include "screen_gui/ScreenCtrl.h"

namespace wb {

using ScreenGuiComponents = ComponentList<ScreenCtrl, LoadingIndicator>;

} // namespace wb
