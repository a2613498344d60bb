#include "engine/render/GuiPainter.h"

#include "engine/gui/RecordingGui.h"
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

// The look of controls drawn without a style.
constexpr SrgbColor kFieldBackground{0.96f, 0.96f, 0.96f, 0.92f};
constexpr SrgbColor kFieldText{0.08f, 0.08f, 0.08f, 1.0f};
constexpr SrgbColor kButtonBackground{0.32f, 0.34f, 0.38f, 0.95f};

// Text stays this far (in pixels per pixel of font size) from a field's or button's edges.
constexpr float kInsetPerFontPixel = 0.25f;
// A label shrunk to fit its rectangle is drawn no smaller than this.
constexpr int kSmallestFittedSize = 6;
// The caret's width per pixel of font size, at least one pixel.
constexpr float kCaretPerFontPixel = 0.06f;

int pixelSize(int fontSize) {
    return std::max(1, fontSize);
}

Rect inset(const Rect& r, float by) {
    const float dx = std::min(by, r.width * 0.5f);
    return {r.x + dx, r.y, r.width - 2.0f * dx, r.height};
}

} // namespace

void GuiPainter::paintText(const GuiDraw& d, const Rect& box, const GuiStyle& style, bool wrap,
                           Canvas2D& canvas, FontLibrary& fonts, bool caret) {
    GlyphAtlas* atlas = fonts.atlas(style.font);
    if (atlas == nullptr) {
        return;
    }
    int size = pixelSize(style.fontSize);
    layout_.layout(*atlas, d.text, size, box, style.alignment, wrap);
    // Wrapped text that needs more lines than its rectangle holds would be cut at the top and
    // bottom (a long country name and its continent on the start screen): it is drawn at the
    // largest smaller pixel size at which every line fits. Text that fits keeps its style's size.
    if (wrap && box.height > 0.0f) {
        const auto fits = [&] {
            return static_cast<float>(layout_.lineCount()) * layout_.lineHeight() <= box.height;
        };
        while (!fits() && size > kSmallestFittedSize) {
            --size;
            layout_.layout(*atlas, d.text, size, box, style.alignment, wrap);
        }
    }
    canvas.text(*atlas, layout_, style.textColor);
    if (caret) {
        const float width =
            std::max(1.0f, std::round(static_cast<float>(size) * kCaretPerFontPixel));
        const Vector2 top = layout_.caretTop();
        // Kept inside the field even when the text runs past its edge.
        const float x = std::clamp(top.x, box.x, box.x + box.width - width);
        canvas.fill({x, top.y, width, layout_.lineHeight()}, style.textColor);
    }
}

void GuiPainter::paint(std::span<const GuiDraw> draws, Canvas2D& canvas, FontLibrary& fonts) {
    for (const GuiDraw& d : draws) {
        canvas.setTransform(d.matrix);
        switch (d.kind) {
        case GuiDrawKind::Texture:
            if (d.texture != nullptr) {
                canvas.imageCorners(d.corners, *d.texture);
            }
            break;
        case GuiDrawKind::Label:
            canvas.fill(d.rect, d.style.backgroundColor);
            paintText(d, d.rect, d.style, true, canvas, fonts, false);
            break;
        case GuiDrawKind::TextField: {
            GuiStyle style = d.style;
            if (!d.styled) {
                style.backgroundColor = kFieldBackground;
                style.textColor = kFieldText;
            }
            canvas.fill(d.rect, style.backgroundColor);
            const Rect box =
                inset(d.rect, static_cast<float>(pixelSize(style.fontSize)) * kInsetPerFontPixel);
            paintText(d, box, style, false, canvas, fonts, d.focused);
            break;
        }
        case GuiDrawKind::Button: {
            if (!d.visible) {
                break;
            }
            GuiStyle style = d.style;
            if (!d.styled) {
                style.backgroundColor = kButtonBackground;
                style.alignment = TextAlignment::MiddleCenter;
            }
            canvas.fill(d.rect, style.backgroundColor);
            const Rect box =
                inset(d.rect, static_cast<float>(pixelSize(style.fontSize)) * kInsetPerFontPixel);
            paintText(d, box, style, false, canvas, fonts, false);
            break;
        }
        }
    }
    canvas.setTransform(Matrix4x4::identity());
}

bool GuiPainter::paints(const RenderFrame& frame) const {
    return frame.gui != nullptr;
}

void GuiPainter::paint(RenderFrame& frame, Canvas2D& canvas, FontLibrary& fonts) {
    paint(frame.gui->repaintDraws(), canvas, fonts);
}

} // namespace wb
