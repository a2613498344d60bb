#pragma once
// The classes of ads/ that scene files may name: the ad manager and the ad triggers.

#include "ads/LoadAds.h"
#include "ads/MyAdRequests.h"
#include "ads/MyGoogleAdmobManager.h"
#include "ads/showint.h"
#include "platform/core/SceneFields.h"

namespace wb {

using AdComponents = ComponentList<MyGoogleAdmobManager, LoadAds, MyAdRequests, showint>;

} // namespace wb
