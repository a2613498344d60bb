#pragma once
// The legacy clip-based animation component: a playback state per named clip.

#include "platform/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace wb {

struct ClipState {
    std::string name;
    float length = 1.0f;
    // Playback speed factor; 1 plays the clip at its authored speed.
    float speed = 1.0f;
};

class ClipPlayer : public Component {
public:
    std::vector<ClipState> clips;

    // The state of the clip named `name`, or nullptr.
    ClipState* state(std::string_view name) {
        for (auto& c : clips) {
            if (c.name == name) {
                return &c;
            }
        }
        return nullptr;
    }
};

} // namespace wb
