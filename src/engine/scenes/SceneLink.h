#pragma once
// Scene glue: loads another scene when one of its keys is pressed, or when a button calls Load.

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/services/InputSource.h"
#include "platform/services/SceneManager.h"

#include "platform/core/SceneFields.h"
#include <string>
#include <vector>

namespace wb {

class SceneLink : public Component {
public:
    std::string scene;
    std::vector<Key> keys;

    void Load() { runtime().scenes().load(scene); }
    void onFrame() override {
        for (Key k : keys) {
            if (runtime().input().keyPressed(k)) {
                Load();
                return;
            }
        }
    }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<SceneLink>("SceneLink", field("scene", &SceneLink::scene),
                                  field("keys", &SceneLink::keys),
                                  operation("Load", &SceneLink::Load));
    }
};

} // namespace wb
