#pragma once
// Shows the interstitial loaded earlier once, when its scene starts it.
// Does nothing when there is no ad manager.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"

namespace wb {

class showint : public Component {
public:
    void onStart() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<showint>("showint");
    }
};

} // namespace wb
