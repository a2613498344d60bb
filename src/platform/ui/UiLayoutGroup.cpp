/*
 * Runs the four layout slots when the group is enabled, its children change or a rebuild is asked
 * for. Requests meet in markForRebuild(), which starts a rebuild at once or, during one, only sets
 * again_ for a repeat.
 */
#include "platform/ui/UiLayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace wb {

void UiLayoutGroup::onEnabled() {
    markForRebuild();
}

void UiLayoutGroup::onDisabled() {
    tracker_.clear();
    children_.clear();
}

void UiLayoutGroup::onChildrenChanged() {
    markForRebuild();
}

void UiLayoutGroup::markForRebuild() {
    if (!activeAndEnabled()) {
        return;
    }
    if (rebuilding_) {
        again_ = true;
        return;
    }
    rebuild();
}

void UiLayoutGroup::rebuild() {
    rebuilding_ = true;
    runSlots();
    // Requests made during the pass get one more; a layout that changed its own children on
    // every pass would otherwise never settle.
    if (again_) {
        again_ = false;
        runSlots();
    }
    // Drops requests made during the second pass, so one rebuild runs at most two passes and
    // raises rebuilds_ by 1 or 2.
    again_ = false;
    rebuilding_ = false;
}

void UiLayoutGroup::runSlots() {
    ++rebuilds_;
    calculateLayoutInputHorizontal();
    calculateLayoutInputVertical();
    setLayoutHorizontal();
    setLayoutVertical();
}

UiRect* UiLayoutGroup::rect() const {
    return sibling<UiRect>();
}

void UiLayoutGroup::calculateLayoutInputHorizontal() {
    // Gathered afresh in each pass, so the second pass sees children that the first one added or
    // moved.
    children_.clear();
    for (Transform* t : transform().children()) {
        SceneObject& o = t->object();
        if (o.isDestroyed() || !o.activeSelf()) {
            continue;
        }
        if (UiRect* r = o.getComponent<UiRect>()) {
            children_.push_back(r);
        }
    }
}

void UiLayoutGroup::calculateLayoutInputVertical() {}

} // namespace wb
