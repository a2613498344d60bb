#include "engine/render/UiPainter.h"

#include "engine/World.h"
#include "engine/scenes/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSelectable.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextField.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {
// A text field's hint is drawn at this share of its colour's alpha.
constexpr float kHintAlpha = 0.45f;
constexpr float kCaretPerFontPixel = 0.06f;
// The selected control is ringed by a frame this many reference pixels wide.
constexpr float kSelectionFrame = 6.0f;
constexpr GuiColor kSelectionColor{1.0f, 0.84f, 0.2f, 1.0f};

// A frame of width `w` just outside `r`.
void frame(Canvas2D& canvas, const Rect& r, float w, GuiColor c) {
    canvas.fill({r.x - w, r.y - w, r.width + 2 * w, w}, c);
    canvas.fill({r.x - w, r.y + r.height, r.width + 2 * w, w}, c);
    canvas.fill({r.x - w, r.y, w, r.height}, c);
    canvas.fill({r.x + r.width, r.y, w, r.height}, c);
}
} // namespace

void UiPainter::paint(World& world, Vector2 screenSize, Canvas2D& canvas, FontLibrary& fonts) {
    for (const auto& scene : world.loadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (object->transform().parent() == nullptr) {
                paintObject(*object, screenSize, canvas, fonts);
            }
        }
    }
}

void UiPainter::paintObject(SceneObject& object, Vector2 screenSize, Canvas2D& canvas,
                            FontLibrary& fonts) {
    if (object.isDestroyed() || !object.activeInHierarchy()) {
        return;
    }
    if (const UiRect* rect = object.getComponent<UiRect>()) {
        const Rect r = rect->screenRect(screenSize);
        if (const UiImage* image = object.getComponent<UiImage>(); image && image->enabled()) {
            if (image->texture) {
                canvas.image(r, *image->texture, image->color);
            } else {
                canvas.fill(r, image->color);
            }
        }
        // Where keys or a controller move the selection, the player must see where it is.
        if (const UiSelectable* control = object.getComponent<UiSelectable>();
            control && control->isSelected() && control->isInteractive()) {
            frame(canvas, r, std::round(kSelectionFrame * rect->scaleOn(screenSize)),
                  kSelectionColor);
        }
        const UiText* text = object.getComponent<UiText>();
        GlyphAtlas* atlas = text && text->enabled() ? fonts.atlas(text->font) : nullptr;
        if (atlas != nullptr) {
            const float scale = rect->scaleOn(screenSize);
            const int size = std::max(
                1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
            const UiTextField* field = object.getComponent<UiTextField>();
            const bool hint = field != nullptr && field->text.empty();
            const std::string& shown = field != nullptr && !hint ? field->text : text->text;
            GuiColor color = text->color;
            if (hint) {
                color.a *= kHintAlpha;
            }
            const bool wrap = text->wrap && field == nullptr;
            layout_.layout(*atlas, shown, size, r, text->alignment, wrap);
            canvas.text(*atlas, layout_, color);
            if (field != nullptr && field->isEditing()) {
                const float w =
                    std::max(1.0f, std::round(static_cast<float>(size) * kCaretPerFontPixel));
                // With only a hint showing, the caret stands just before the hint's first
                // letter, where the text begins, not inside the hint's words.
                const float x = hint ? std::round(layout_.caretTop().x - layout_.width()) - 2 * w
                                     : layout_.caretTop().x;
                canvas.fill({std::clamp(x, r.x, r.x + r.width - w), layout_.caretTop().y, w,
                             layout_.lineHeight()},
                            text->color);
            }
        }
    }
    for (Transform* child : object.transform().children()) {
        paintObject(child->object(), screenSize, canvas, fonts);
    }
}

} // namespace wb
