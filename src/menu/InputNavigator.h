#pragma once
// Moves the selection of a menu one control downwards per press of a navigation key (Tab by
// default); after the last control the selection wraps to the menu's designated first control.
// A text field that receives the selection this way is clicked too, so it is ready for typing.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Key.h"
#include "platform/ui/UiEventSystem.h"

#include "platform/core/SceneFields.h"
#include <vector>

namespace wb {

class InputNavigator : public Component {
public:
    void onStart() override;
    void onFrame() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<InputNavigator>("InputNavigator",
                                       field("NavigationKeys", &InputNavigator::NavigationKeys));
    }

private:
    // The scene's event system as of start; never refreshed.
    Ref<UiEventSystem> system;

public:
    std::vector<Key> NavigationKeys{Key::Tab};

private:
    bool _keyDown = false;
};

} // namespace wb
