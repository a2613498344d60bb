#pragma once
// Requests an interstitial once, when its scene starts it.
// Does nothing when there is no ad manager.

#include "platform/core/Component.h"

namespace wb {

class LoadAds : public Component {
public:
    void onStart() override;
};

} // namespace wb
