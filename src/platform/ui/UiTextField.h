#pragma once
// A single-line text input field. A pointer click puts it into editing, so the player can
// type at once; losing the selection or being disabled ends editing.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "platform/ui/UiSelectable.h"

#include "platform/core/SceneFields.h"
#include <string>

namespace wb {

class UiTextField : public UiSelectable {
public:
    std::string text;

    bool isEditing() const { return editing_; }
    // Starts editing when the field is interactive.
    void onPointerClick(UiPointerEventData& data) override;
    void onDeselected(UiEventData& data) override;
    void onDisabled() override;
    void endEditing() { editing_ = false; }

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<UiTextField>(
            "UiTextField", field("selectOnDown", &UiTextField::selectOnDown),
            field("interactable", &UiTextField::interactable), field("text", &UiTextField::text));
    }

private:
    bool editing_ = false;
};

} // namespace wb
