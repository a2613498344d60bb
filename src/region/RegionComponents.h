#pragma once
// The classes of region/ that scene files may name: country detection, its display, the globe
// locator and the consent buttons. (The display's style fields are read through their holder's
// loader, so SingleGUIStyle is complete here.)

#include "platform/core/SceneFields.h"
#include "region/CountryData.h"
#include "region/CountryDetection.h"
#include "region/DisplayCountry.h"
#include "region/PlaceLocatorOnGlobe.h"
#include "region/openurl.h"
#include "screen_gui/SingleGUIStyle.h"

namespace wb {

using RegionComponents =
    ComponentList<CountryData, CountryDetection, DisplayCountry, PlaceLocatorOnGlobe, openurl>;

} // namespace wb
