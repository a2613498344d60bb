#pragma once
// Keeps the player's name: the text field on the same object shows the name saved in the
// preference `preference` when the menu opens, and every change the player types is saved
// there at once, so the name is on the creature's tag in the level and still there at the
// next start.

#include "platform/core/Component.h"

#include "platform/core/SceneFields.h"
#include <string>

namespace wb {

class UiTextField;

class NameField : public Component {
public:
    std::string preference = "PlayerName";

    void onStart() override;
    void onFrame() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<NameField>("NameField", field("preference", &NameField::preference));
    }

private:
    UiTextField* field_ = nullptr;
    std::string saved_; // what the preference holds, as last read or written
};

} // namespace wb
