#pragma once
// A rectangle element of the retained-mode UI.
//
// The element hierarchy is the object's Transform hierarchy: the parent element is the UiRect
// of the parent object, the children are the Transform's children in sibling order (active or
// not; a child object without a UiRect is not an element). The element's local position is the
// Transform's local position: where its pivot sits relative to the parent element's pivot, in
// the parent's local units (x right, y up). Anchors are fractions of the parent's rectangle
// (0,0 its lower-left corner, 1,1 its upper-right); `size` is the element's size beyond what
// the anchors stretch it to, so with both anchors equal it is simply the element's size.
//
// On screen, a root element's parent is the screen itself: its pivot is the screen's centre.
// Sizes and positions are reference pixels of a kReferenceWidth x kReferenceHeight portrait
// screen, scaled by uiScale() so the whole reference screen fits the actual one. A root element
// that needs less room than the whole reference screen (a panel over the rest of the picture)
// says how much in `fitSize`: it and its children are then scaled so that room fits the screen,
// which on a landscape screen keeps them as large as on a portrait one instead of shrinking
// them to a portrait screen's height.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace wb {

class UiRect : public Component {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 size{100.0f, 100.0f};
    // On a root element: the reference pixels around the screen's centre that must fit the
    // screen (the whole reference screen by default). Children take their root's scale.
    Vector2 fitSize{kReferenceWidth, kReferenceHeight};

    Vector3 localPosition() const;
    void setLocalPosition(Vector3 p);

    // The UiRect of the parent object, or nullptr (a root element, or a parent that is no
    // UI element).
    UiRect* parentRect() const;
    // Direct children of the object, active or not, in sibling order.
    int childCount() const;
    SceneObject& child(int index) const;
    // The child's UiRect, or nullptr when that child is no UI element.
    UiRect* childRect(int index) const;

    // Width and height: `size` plus the anchors' share of the parent's size.
    Vector2 rectSize() const;

    // Screen pixels per reference pixel: the smaller of the two ratios, so nothing authored
    // for the reference screen falls off a screen of another shape.
    static float uiScale(Vector2 screenSize);
    // Screen pixels per reference pixel of this element: its root's fitSize fitted to the screen.
    float scaleOn(Vector2 screenSize) const;
    // Where the element's pivot lands on a screen of `screenSize`, GUI space (pixels, origin
    // top-left, y down).
    Vector2 screenPivot(Vector2 screenSize) const;
    // The element's rectangle on that screen, GUI space. What is drawn on the element and
    // what a pointer hits is this rectangle.
    Rect screenRect(Vector2 screenSize) const;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<UiRect>("UiRect", field("anchorMin", &UiRect::anchorMin),
                               field("anchorMax", &UiRect::anchorMax),
                               field("pivot", &UiRect::pivot), field("size", &UiRect::size),
                               field("fitSize", &UiRect::fitSize));
    }
};

} // namespace wb
