#pragma once
// Switches the object's light on and off on each press of F.

#include "platform/components/LightSource.h"
#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"

namespace wb {

class flashLight : public Component {
public:
    void onStart() override;
    void onFrame() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<flashLight>("flashLight");
    }

private:
    Ref<LightSource> fL;
};

} // namespace wb
