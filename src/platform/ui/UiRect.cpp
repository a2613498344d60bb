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

} // namespace wb
