#include "app/GameComponents.h"

#include "ads/AdComponents.h"
#include "creature/CreatureComponents.h"
#include "engine/scenes/ClassRegistration.h"
#include "engine/scenes/EngineComponents.h"
#include "hunt/HuntComponents.h"
#include "menu/MenuComponents.h"
#include "region/RegionComponents.h"
#include "round/RoundComponents.h"
#include "screen_gui/ScreenGuiComponents.h"

namespace wb {

void registerGameComponents(ComponentRegistry& registry) {
    registerEngineComponents(registry);
    registerClasses(registry, CreatureComponents{});
    registerClasses(registry, MenuComponents{});
    registerClasses(registry, ScreenGuiComponents{});
    registerClasses(registry, RegionComponents{});
    registerClasses(registry, AdComponents{});
    registerClasses(registry, HuntComponents{});
    registerClasses(registry, RoundComponents{});
}

} // namespace wb
