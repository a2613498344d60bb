#pragma once
// A control that can hold the selection of the scene's UI event system.
//
// Navigation is explicit: `selectOnDown` names the control below this one (scene data). A
// neighbour that is gone, inactive, disabled or not interactable counts as no neighbour.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEventData.h"
#include "platform/ui/UiPointerEventData.h"

namespace wb {

class UiEventSystem;

class UiSelectable : public Component {
public:
    Ref<UiSelectable> selectOnDown;
    bool interactable = true;

    // The control below this one per the navigation settings, or nullptr.
    UiSelectable* findSelectableOnDown() const;

    // Active, enabled and interactable.
    bool isInteractive() const { return interactable && activeAndEnabled(); }
    // Holds the selection of an event system.
    bool isSelected() const { return selected_; }

    // Handlers the event system calls; the base ones do nothing.
    virtual void onSelected(UiEventData& data) { (void)data; }
    virtual void onDeselected(UiEventData& data) { (void)data; }
    virtual void onPointerClick(UiPointerEventData& data) { (void)data; }

private:
    friend class UiEventSystem;
    bool selected_ = false;
};

} // namespace wb
