#pragma once
// Shows the interstitial loaded earlier once, when its scene starts it.
// Does nothing when there is no ad manager.

#include "platform/core/Component.h"

namespace wb {

class showint : public Component {
public:
    void onStart() override;
};

} // namespace wb
