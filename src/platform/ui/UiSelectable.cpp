/*
 * Looks one step down only: a neighbour that can't be used gives nullptr, not the control beyond
 * it.
 */
#include "platform/ui/UiSelectable.h"

namespace wb {

UiSelectable* UiSelectable::findSelectableOnDown() const {
    UiSelectable* down = selectOnDown.get();
    return down != nullptr && down->isInteractive() ? down : nullptr;
}

} // namespace wb
