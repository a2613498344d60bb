/*
 * Builds a sound path from an event's name in a stack buffer and plays it once at the object's
 * position.
 */
#include "engine/audio/AnimationSounds.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Audio.h"

#include <algorithm>

namespace wb {

void AnimationSounds::onAnimationEvent(SceneObject& object, std::string_view name) {
    constexpr std::string_view folder = "sounds/";
    // The upper limit keeps the copy inside `path`; an empty name would leave only the folder.
    if (name.empty() || name.size() > kMaxName) {
        return;
    }
    char path[folder.size() + kMaxName];
    std::copy(folder.begin(), folder.end(), path);
    std::copy(name.begin(), name.end(), path + folder.size());
    object.runtime().audio().playOneShot(std::string_view(path, folder.size() + name.size()),
                                         object.transform().position());
}

} // namespace wb
