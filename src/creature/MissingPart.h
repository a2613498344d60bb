#pragma once
// What a creature effect does when something it needs is not there while the game runs: a
// scene the loader accepted had it, so it was lost later (a destroyed object, a camera that left
// with its scene) or the component was put together by code. The component turns itself off
// and says so once, rather than guessing a stand-in or failing every frame.

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Log.h"

#include <string>
#include <string_view>

namespace wb {

inline void turnOffForMissing(Component& component, std::string_view className,
                              std::string_view missing) {
    std::string line(className);
    line.append(" on \"").append(component.object().name()).append("\": ");
    line.append(missing).append("; turned off");
    component.runtime().log().warning(line);
    component.setEnabled(false);
}

} // namespace wb
