#pragma once
// Text on a UI element, laid out inside the element's rectangle: `fontSize` in reference pixels
// (scaled with the UI like every other size), the named font ("default" is the GUI's font),
// `alignment` inside the rectangle, and word wrap at the rectangle's width when `wrap` is set.
// Anything outside the rectangle is clipped.
//
// On an element that is also a text field, the field's own text is shown; `text` is then the
// hint shown, dimmed, while the field is empty.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "platform/core/Component.h"
#include "platform/services/Gui.h"

#include "platform/core/SceneFields.h"
#include <string>

namespace wb {

class UiText : public Component {
public:
    std::string text;
    std::string font = "default";
    int fontSize = 32;
    SrgbColor color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<UiText>("UiText", field("text", &UiText::text), field("font", &UiText::font),
                               field("fontSize", &UiText::fontSize), field("color", &UiText::color),
                               field("alignment", &UiText::alignment),
                               field("wrap", &UiText::wrap));
    }
};

} // namespace wb
