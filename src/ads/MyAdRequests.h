#pragma once
// Requests an interstitial once, when its scene starts it (a kind of its own, as scenes name it).
// Does nothing when there is no ad manager.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"

namespace wb {

class MyAdRequests : public Component {
public:
    void onStart() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<MyAdRequests>("MyAdRequests");
    }
};

} // namespace wb
