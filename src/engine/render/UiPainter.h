#pragma once
// Turns the retained UI of the loaded scenes into canvas quads: for every active element (an
// object with a UiRect), its enabled UiImage and then its enabled UiText, on the element's
// rectangle on screen. Parents come before their children, siblings in order, root objects in
// scene order, so what is later in the hierarchy is drawn over what is earlier. The control that
// holds the selection of the event system is ringed, so keyboard and controller players see it.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "engine/render/Canvas2D.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "platform/math/Vector2.h"

namespace wb {

class SceneObject;
class World;
struct RenderFrame;

class UiPainter {
public:
    void paint(World& world, Vector2 screenSize, Canvas2D& canvas, FontLibrary& fonts);
    // As its CanvasPass asks: the retained UI of the frame's world, on a screen of its size.
    bool paints(const RenderFrame&) const { return true; }
    void paint(RenderFrame& frame, Canvas2D& canvas, FontLibrary& fonts);

private:
    void paintObject(SceneObject& object, Vector2 screenSize, Canvas2D& canvas, FontLibrary& fonts);
    TextLayout layout_;
};

} // namespace wb
