#pragma once
// The classes of creature/ that scene files may name: the wolf and ape-beast controllers and the
// creature effects.

#include "creature/Ape_beast_ctrl.h"
#include "creature/LookAtCam.h"
#include "creature/NameTag.h"
#include "creature/Wolf_ctrl.h"
#include "creature/animSpeed.h"
#include "creature/flashLight.h"
#include "creature/footsteps.h"
#include "platform/core/SceneFields.h"

namespace wb {

using CreatureComponents =
    ComponentList<Wolf_ctrl, Ape_beast_ctrl, animSpeed, flashLight, footsteps, LookAtCam, NameTag>;

} // namespace wb
