#include "creature/NameTag.h"

#include "platform/components/Camera.h"
#include "platform/components/CameraList.h"
#include "platform/components/Model.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "platform/services/PrefStore.h"
#include "platform/services/Screen.h"

#include <algorithm>
#include <cmath>

namespace wb {

void NameTag::onStart() {
    text_ = runtime().prefs().getString(preference);
    if (Model* bar = sibling<Model>(); bar != nullptr && text_.empty()) {
        bar->setEnabled(false);
    }
    style_.alignment = TextAlignment::MiddleCenter;
    style_.textColor = color;
}

bool NameTag::screenRect(Rect& out) const {
    Camera* cam = runtime().cameras().main();
    const Screen& screen = runtime().screen();
    if (cam == nullptr || screen.width() <= 0 || screen.height() <= 0) {
        return false;
    }
    // Into the camera's frame: it looks along its +Z, with +Y up.
    const Quaternion r = cam->transform().rotation();
    // For a unit quaternion the conjugate is the inverse, so this undoes the camera's rotation.
    const Quaternion toCamera{-r.x, -r.y, -r.z, r.w};
    const Vector3 p = toCamera * (transform().position() - cam->transform().position());
    if (p.z <= cam->nearClip) {
        return false;
    }
    const float w = static_cast<float>(screen.width());
    const float h = static_cast<float>(screen.height());
    const float fov = std::clamp(cam->fieldOfView, 1.0f, 179.0f) * 3.14159265f / 180.0f;
    // Pixels per world unit at the tag's depth.
    const float perUnit = h * 0.5f / (std::tan(fov * 0.5f) * p.z);
    const float cx = w * 0.5f + p.x * perUnit;
    const float cy = h * 0.5f - p.y * perUnit;
    const Vector3 size = transform().localScale();
    // With h 1000, a 90 degree view and p.z 10, perUnit is 50, so a 2 by 0.4 tag covers 100 by 20
    // pixels.
    const float tw = size.x * perUnit, th = size.y * perUnit;
    out = {cx - tw * 0.5f, cy - th * 0.5f, tw, th};
    return true;
}

void NameTag::onGui() {
    Rect rect;
    if (text_.empty() || !screenRect(rect)) {
        return;
    }
    // A distant tag would round to 0, hence the floor of 1.
    style_.fontSize = std::max(1, static_cast<int>(std::lround(rect.height * textHeight)));
    Gui& gui = runtime().gui();
    gui.setMatrix(Matrix4x4::identity());
    gui.label(rect, text_, &style_);
}

} // namespace wb
