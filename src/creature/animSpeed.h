#pragma once
// Sets the playback speed of one named clip of the object's clip player, once, at start.

#include "platform/components/ClipPlayer.h"
#include "platform/core/Component.h"

#include "platform/core/SceneFields.h"
#include <string>

namespace wb {

class animSpeed : public Component {
public:
    float s = 0.2f;
    std::string clipName;

    void onStart() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<animSpeed>(
            "animSpeed", field("s", &animSpeed::s), field("clipName", &animSpeed::clipName),
            needsSibling<ClipPlayer>("ClipPlayer"), namesSiblingClip("clipName"));
    }
};

} // namespace wb
