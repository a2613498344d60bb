#pragma once
// The classes of round/ that scene files may name: the round, its HUD and results panel, and the
// pause overlay.

#include "platform/core/SceneFields.h"
#include "round/PauseOverlay.h"
#include "round/Round.h"
#include "round/RoundHud.h"
#include "round/RoundResults.h"

namespace wb {

using RoundComponents = ComponentList<Round, RoundHud, RoundResults, PauseOverlay>;

} // namespace wb
