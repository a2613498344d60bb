#pragma once
// A picture on a UI element: its texture stretched over the element's rectangle and tinted by
// `color`, or, with no texture, the rectangle filled with `color`. Alpha-blended over whatever
// is drawn before it.
//
// The engine draws every active element's image, then its text, parents before children and
// siblings in order, after the 3D scene and before the immediate-mode GUI.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "platform/core/Component.h"
#include "platform/math/SrgbColor.h"
#include "platform/services/ResourceStore.h"

#include "platform/core/SceneFields.h"
#include <memory>

namespace wb {

class UiImage : public Component {
public:
    SrgbColor color{1, 1, 1, 1};
    // None draws a plain colour.
    std::shared_ptr<const Texture2D> texture;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<UiImage>("UiImage", field("color", &UiImage::color),
                                field("texture", &UiImage::texture));
    }
};

} // namespace wb
