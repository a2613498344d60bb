#pragma once
// Scene data of the on-screen controls:
//   "stick":   {"corner": "BottomLeft", "offset": [130, 130], "radius": 80,
//               "forwardKey": "ArrowUp"}
//   "buttons": [{"corner": "BottomRight", "offset": [80, 80], "radius": 34, "key": "Space",
//                "label": "Jump"}, ...]   each with exactly one of "key", "pointer" (0, 1 or 2)
//                                         and "button" (a named button such as "Jump")
// Every member but the binding may be left out; unknown members are refused. The class
// registration finds these readers by the members' types.

#include "engine/input/TouchControls.h"
#include "engine/scenes/FieldType.h"

#include <vector>

namespace wb {

FieldType fieldFor(TouchControls::Stick TouchControls::*member);
FieldType fieldFor(std::vector<TouchControls::Button> TouchControls::*member);

} // namespace wb
