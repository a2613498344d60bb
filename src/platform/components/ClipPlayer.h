#pragma once
// The legacy clip-based animation component: a playback state per named clip. The first clip
// plays from the start, looping: each frame its time moves on by the frame time times its speed
// factor (headless too), and a drawn frame shows the object's model in that clip's pose at that
// time (the model's clip of the same name). The other clips keep their states for whoever sets
// them (speed factors).

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/services/Clock.h"

#include "platform/core/SceneFields.h"
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

struct ClipState {
    std::string name;
    float length = 1.0f;
    // Playback speed factor; 1 plays the clip at its authored speed.
    float speed = 1.0f;
    // Seconds into the clip, in [0, length).
    float time = 0.0f;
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
    // The clip that plays, or nullptr when there is none.
    const ClipState* playing() const { return clips.empty() ? nullptr : &clips.front(); }

    void onFrame() override {
        if (clips.empty()) {
            return;
        }
        ClipState& c = clips.front();
        c.time += runtime().clock().frameTime() * c.speed;
        c.time = c.length > 0 ? std::fmod(c.time, c.length) : 0.0f;
    }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<ClipPlayer>("ClipPlayer", field("clips", &ClipPlayer::clips));
    }
};

} // namespace wb
