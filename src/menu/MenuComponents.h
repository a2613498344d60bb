#pragma once
// The classes of menu/ that scene files may name: the menu's navigation, layout and name field.

#include "menu/InputNavigator.h"
#include "menu/NameField.h"
#include "menu/RadialLayout.h"
#include "platform/core/SceneFields.h"

namespace wb {

using MenuComponents = ComponentList<InputNavigator, RadialLayout, NameField>;

} // namespace wb
