#include "platform/ui/UiDrivenTracker.h"

#include "platform/ui/UiRect.h"

namespace wb {

void UiDrivenTracker::add(UiRect& rect, UiDrivenProperties properties) {
    for (Entry& e : entries_) {
        if (e.rect.assignedTarget() == &rect) {
            e.properties |= properties;
            return;
        }
    }
    entries_.push_back({rect.ref<UiRect>(), properties});
}

UiDrivenProperties UiDrivenTracker::drivenOf(const UiRect& rect) const {
    for (const Entry& e : entries_) {
        if (e.rect.assignedTarget() == &rect) {
            return e.properties;
        }
    }
    return {};
}

} // namespace wb
