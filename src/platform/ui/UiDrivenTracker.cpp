/*
 * Appends what a layout drives and answers queries by scanning all entries.
 */
#include "platform/ui/UiDrivenTracker.h"

#include "platform/ui/UiRect.h"

namespace wb {

void UiDrivenTracker::add(UiRect& rect, UiDrivenProperties properties) {
    entries_.push_back({rect.ref<UiRect>(), properties});
}

UiDrivenProperties UiDrivenTracker::drivenOf(const UiRect& rect) const {
    UiDrivenProperties all;
    for (const Entry& e : entries_) {
        if (e.rect.assignedTarget() == &rect) {
            // Entries holding PositionX and PositionY for one element give a set with both.
            all |= e.properties;
        }
    }
    return all;
}

} // namespace wb
