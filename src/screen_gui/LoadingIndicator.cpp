#include "screen_gui/LoadingIndicator.h"

#include "platform/core/Runtime.h"
#include "platform/services/Clock.h"
#include "platform/services/Gui.h"
#include "platform/services/ResourceStore.h"
#include "platform/services/Screen.h"
#include "screen_gui/ScreenCtrl.h"

namespace wb {

void LoadingIndicator::Show() {
    Show(Vector2(0.0f, 0.0f));
}

void LoadingIndicator::Show(Vector2 pos) {
    offset = pos;
    on = true;
}

void LoadingIndicator::Hide() {
    on = false;
}

void LoadingIndicator::onStart() {
    if (!loadingIndicatorTex) {
        return;
    }
    // The size in reference units is the scene texture's, whatever the variant's resolution.
    texRect.width = static_cast<float>(loadingIndicatorTex->width);
    texRect.height = static_cast<float>(loadingIndicatorTex->height);

    ScreenCtrl* screen = ScreenCtrl::instance(runtime());
    if (screen == nullptr) {
        return;
    }
    loadingIndicatorTex =
        runtime().resources().load<Texture2D>(screen->ResourcePath() + loadingIndicatorTex->name);
}

void LoadingIndicator::onGui() {
    if (!on) {
        return;
    }
    Runtime& rt = runtime();
    // The orientation follows the clock alone, so hiding and showing keeps it in phase.
    const float angle = rt.clock().gameTime() * speedFactor;
    quat = Quaternion::euler(0.0f, 0.0f, angle);

    ScreenCtrl* screen = ScreenCtrl::instance(rt);
    if (screen == nullptr) {
        return;
    }
    const Vector3 c = screen->matrixCenter;
    const float sf = screen->ScaleFactor();
    const float w = static_cast<float>(rt.screen().width());
    const float h = static_cast<float>(rt.screen().height());
    // The halves are not rounded here: the anchored centre rectangle rounds its own.
    const Vector3 t(c.x - w * 0.5f + offset.x * sf, c.y - h * 0.5f + offset.y * sf, c.z);
    matrix = Matrix4x4::trs(t, quat, Vector3::one());

    Gui& gui = rt.gui();
    gui.setMatrix(matrix);
    gui.drawTexture(screen->ScaledRectCenter(texRect), loadingIndicatorTex.get());
}

} // namespace wb
