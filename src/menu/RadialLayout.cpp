#include "menu/RadialLayout.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

#include <cmath>

namespace wb {

void RadialLayout::onEnabled() {
    UiLayoutGroup::onEnabled();
    CalculateRadial();
}

void RadialLayout::calculateLayoutInputHorizontal() {
    CalculateRadial();
}

void RadialLayout::calculateLayoutInputVertical() {
    CalculateRadial();
}

void RadialLayout::setLayoutHorizontal() {}

void RadialLayout::setLayoutVertical() {}

void RadialLayout::CalculateRadial() {
    UiDrivenTracker& tracker = drivenTracker();
    tracker.clear();
    const auto& children = transform().children();
    const std::size_t n = children.size();
    if (n == 0) {
        return;
    }
    // Over n - 1, so the first and last child sit the whole span apart. One child has no step
    // (it sits at StartAngle); 0 stands in rather than dividing by zero.
    const float step = n > 1 ? (MaxAngle - MinAngle) / static_cast<float>(n - 1) : 0.0f;
    float angle = StartAngle;
    const UiDrivenProperties driven =
        UiDrivenProperties{UiProperty::PositionX, UiProperty::PositionY} |
        UiDrivenProperties::anchors() | UiDrivenProperties::pivot();
    for (Transform* t : children) {
        SceneObject& o = t->object();
        // Our choice: a child that is gone or is no UI element is skipped and takes no angle
        // step, the same as a missing child.
        UiRect* child = o.isDestroyed() ? nullptr : o.getComponent<UiRect>();
        if (child == nullptr) {
            continue;
        }
        tracker.add(*child, driven);
        const float rad = angle * 0.017453292f;
        child->setLocalPosition(Vector3(std::cos(rad), std::sin(rad), 0.0f) * fDistance);
        child->pivot = Vector2(0.5f, 0.5f);
        child->anchorMax = Vector2(0.5f, 0.5f);
        child->anchorMin = Vector2(0.5f, 0.5f);
        angle += step;
    }
}

} // namespace wb
