#pragma once
// JSON forms of the GUI's colour and alignment values, shared by style files and scene data:
// a colour is [r, g, b, a] with each in 0..1; an alignment is its name ("MiddleCenter").

#include "platform/services/Gui.h"

#include <nlohmann/json.hpp>

namespace wb {

// False (and `out` untouched) when `j` is no such colour.
bool readColor(const nlohmann::json& j, SrgbColor& out);
// False (and `out` untouched) when `j` names no alignment.
bool readAlignment(const nlohmann::json& j, TextAlignment& out);

} // namespace wb
