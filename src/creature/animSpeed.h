#pragma once
// Sets the playback speed of one named clip of the object's clip player, once, at start.

#include "platform/core/Component.h"

#include <string>

namespace wb {

class animSpeed : public Component {
public:
    float s = 0.2f;
    std::string clipName;

    void onStart() override;
};

} // namespace wb
