#pragma once
// Records which elements a layout drives and which of their properties, so that editing tools
// can show those properties as owned by the layout. It changes nothing while the game runs.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "platform/core/Ref.h"
#include "platform/ui/UiDrivenProperties.h"

#include <vector>

namespace wb {

class UiRect;

class UiDrivenTracker {
public:
    struct Entry {
        Ref<UiRect> rect;
        UiDrivenProperties properties;
    };

    // Forgets every element; keeps the storage, so a layout that clears and re-adds the same
    // children each pass does not allocate.
    void clear() { entries_.clear(); }
    // Records `rect` as driven in `properties`. Appends without looking for an earlier entry
    // of the same element, so a pass over n children costs O(n); drivenOf() merges.
    void add(UiRect& rect, UiDrivenProperties properties);

    const std::vector<Entry>& entries() const { return entries_; }
    // Everything recorded for `rect`, merged (empty when it is not tracked).
    UiDrivenProperties drivenOf(const UiRect& rect) const;

private:
    std::vector<Entry> entries_;
};

} // namespace wb
