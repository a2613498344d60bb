#include "platform/ui/UiRect.h"

#include "platform/core/SceneObject.h"

namespace wb {

Vector3 UiRect::localPosition() const {
    return transform().localPosition();
}

void UiRect::setLocalPosition(Vector3 p) {
    transform().setLocalPosition(p);
}

UiRect* UiRect::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->object().getComponent<UiRect>() : nullptr;
}

int UiRect::childCount() const {
    return static_cast<int>(transform().children().size());
}

SceneObject& UiRect::child(int index) const {
    return transform().children()[static_cast<std::size_t>(index)]->object();
}

UiRect* UiRect::childRect(int index) const {
    return child(index).getComponent<UiRect>();
}

Vector2 UiRect::rectSize() const {
    Vector2 s = size;
    // Parents come first; a deep hierarchy is a handful of levels, so recursion is fine.
    if (const UiRect* p = parentRect()) {
        Vector2 ps = p->rectSize();
        s.x += (anchorMax.x - anchorMin.x) * ps.x;
        s.y += (anchorMax.y - anchorMin.y) * ps.y;
    }
    return s;
}

float UiRect::uiScale(Vector2 screenSize) {
    const float sx = screenSize.x / kReferenceWidth;
    const float sy = screenSize.y / kReferenceHeight;
    return sx < sy ? sx : sy;
}

float UiRect::scaleOn(Vector2 screenSize) const {
    const UiRect* root = this;
    while (const UiRect* p = root->parentRect()) {
        root = p;
    }
    if (!(root->fitSize.x > 0) || !(root->fitSize.y > 0)) {
        return uiScale(screenSize);
    }
    const float sx = screenSize.x / root->fitSize.x;
    const float sy = screenSize.y / root->fitSize.y;
    return sx < sy ? sx : sy;
}

Vector2 UiRect::screenPivot(Vector2 screenSize) const {
    const float scale = scaleOn(screenSize);
    const Vector3 p = localPosition();
    // Local positions go y up; GUI space goes y down.
    const Vector2 offset{p.x * scale, -p.y * scale};
    if (const UiRect* parent = parentRect()) {
        return parent->screenPivot(screenSize) + offset;
    }
    return Vector2{screenSize.x * 0.5f, screenSize.y * 0.5f} + offset;
}

Rect UiRect::screenRect(Vector2 screenSize) const {
    const float scale = scaleOn(screenSize);
    const Vector2 s = rectSize() * scale;
    const Vector2 p = screenPivot(screenSize);
    // The pivot is measured from the lower-left corner, y up.
    return {p.x - pivot.x * s.x, p.y - (1.0f - pivot.y) * s.y, s.x, s.y};
}

} // namespace wb
