#pragma once
// Base of the layouts that arrange the direct children of a UI element.
//
// A layout rebuild asks the layout, in this order, for its horizontal layout input, its
// vertical layout input, then to set its horizontal and its vertical layout. A rebuild runs
//   - when the layout is enabled (the base's enable handling),
//   - when the object's children are added, removed or re-ordered,
//   - when markForRebuild() is called.
// It is carried out at once, inside the call that asked for it, and only while the layout is
// active and enabled: a request made while it is disabled or inactive is not kept, since the
// enable handling rebuilds anyway. A request made during a rebuild (a layout that re-parents
// its own children) is carried out once, right after the running rebuild ends.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "platform/core/Component.h"
#include "platform/core/HierarchyListener.h"
#include "platform/ui/UiDrivenTracker.h"

#include <vector>

namespace wb {

class UiRect;

class UiLayoutGroup : public Component, public HierarchyListener {
public:
    // Enable handling: rebuilds the layout.
    void onEnabled() override;
    // No longer arranging: the layout drives nothing.
    void onDisabled() override;
    void onChildrenChanged() override;

    // The four layout slots. The base's input calculation gathers the active children that are
    // UI elements into layoutChildren(); the base's setting does nothing.
    virtual void calculateLayoutInputHorizontal();
    virtual void calculateLayoutInputVertical();
    virtual void setLayoutHorizontal() {}
    virtual void setLayoutVertical() {}

    void markForRebuild();
    // How many rebuilds have run (for tools and tests).
    int rebuildCount() const { return rebuilds_; }

    // The element this layout arranges: the UiRect on the same object, or nullptr.
    UiRect* rect() const;
    const UiDrivenTracker& tracker() const { return tracker_; }

protected:
    UiDrivenTracker& drivenTracker() { return tracker_; }
    // Filled by the base's input calculation; valid during a rebuild only (children may go
    // between rebuilds).
    const std::vector<UiRect*>& layoutChildren() const { return children_; }

private:
    void rebuild();
    void runSlots();

    UiDrivenTracker tracker_;
    std::vector<UiRect*> children_;
    int rebuilds_ = 0;
    bool rebuilding_ = false;
    bool again_ = false;
};

} // namespace wb
