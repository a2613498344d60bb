/*
 * Sets the editing flag on a primary click and clears it on deselection or disabling; other clicks
 * leave the event unused.
 */
#include "platform/ui/UiTextField.h"

namespace wb {

void UiTextField::onPointerClick(UiPointerEventData& data) {
    if (data.button == 0 && isInteractive()) {
        editing_ = true;
        data.use();
    }
}

void UiTextField::onDeselected(UiEventData& data) {
    (void)data;
    editing_ = false;
}

void UiTextField::onDisabled() {
    editing_ = false;
}

} // namespace wb
