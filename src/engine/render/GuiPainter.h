#pragma once
// Turns the immediate-mode GUI's recorded draws into canvas quads, in draw order, each under
// the transform it was drawn with:
//   texture     stretched over its rectangle, alpha-blended;
//   label       the style's background (when not clear), then its text in the style's font,
//               size, colour and alignment, wrapped at the rectangle's width and clipped to it;
//               when the wrapped lines are taller than the rectangle, at the largest smaller
//               size at which they fit;
//   text field  its background, its text on one line, and a caret after the text while the
//               field has the keyboard focus;
//   button      nothing when invisible; else its background and its text centred.
// Controls drawn without a style use the GUI's default look (a light field, a grey button).
// Of the immediate-mode GUI (Gui*: drawn anew in every GUI event), not the retained UI (Ui*:
// objects of the scene, platform/ui/).

#include "engine/render/Canvas2D.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

#include <span>

namespace wb {

struct GuiDraw;
struct RenderFrame;

class GuiPainter {
public:
    void paint(std::span<const GuiDraw> draws, Canvas2D& canvas, FontLibrary& fonts);
    // As its CanvasPass asks: the draws of the frame's last (repaint) GUI event, when the frame
    // has a GUI.
    bool paints(const RenderFrame& frame) const;
    void paint(RenderFrame& frame, Canvas2D& canvas, FontLibrary& fonts);

private:
    void paintText(const GuiDraw& d, const Rect& box, const GuiStyle& style, bool wrap,
                   Canvas2D& canvas, FontLibrary& fonts, bool caret);
    TextLayout layout_;
};

} // namespace wb
