/*
 * Fixes the density level at creation and then, frame by frame, the centre and transform that the
 * rest of the code works from. The level supplies the scale factor for the rectangle and vector
 * helpers. The anchored helpers subtract matrixCenter from their result because the transform adds
 * it back, so a caller has to set `matrix` on the GUI before drawing one of their rectangles.
 * onFrame() updates the centre first and the transform second, and AlignInput() runs the same
 * transform backwards for pointer positions.
 */
#include "screen_gui/ScreenCtrl.h"

#include "platform/core/Runtime.h"
#include "platform/math/Rounding.h"
#include "platform/services/Gui.h"
#include "platform/services/Log.h"
#include "platform/services/SceneManager.h"
#include "platform/services/Screen.h"
#include "platform/text/FloatText.h"

#include <algorithm>
#include <cstdio>

namespace wb {

Ref<ScreenCtrl> ScreenCtrl::s_Instance;

namespace {

// ResourcePath() returns a reference, so the empty fallback needs an object that outlives the
// call.
const std::string kNoResourcePath;

// A level counts only if both tables have it, so scale and folder fall back together: with two
// factors and one path, level 1 reads as scale 1 and an empty prefix.
bool validLevel(const ScreenCtrl& c, int level) {
    return level >= 0 && static_cast<std::size_t>(level) < c.scaleFactor.size() &&
           static_cast<std::size_t>(level) < c.resourcePath.size();
}

} // namespace

ScreenCtrl* ScreenCtrl::instance(Runtime& runtime) {
    ScreenCtrl* found = s_Instance.get();
    // A controller cached by another world (tests run several one after the other) is not ours.
    if (found != nullptr && &found->runtime() != &runtime) {
        found = nullptr;
    }
    if (found == nullptr) {
        found = runtime.scenes().findFirst<ScreenCtrl>();
        // A failed search stores an empty reference, so the next call searches again and finds a
        // controller that has appeared since.
        s_Instance = found ? found->ref<ScreenCtrl>() : Ref<ScreenCtrl>();
    }
    if (found == nullptr) {
        runtime.log().warning("Could not locate an ScreenCtrl object. You have to have exactly "
                              "one ScreenCtrl in the scene.");
    }
    return found;
}

float ScreenCtrl::ScaleFactor() const {
    return validLevel(*this, currentLevel) ? scaleFactor[currentLevel] : 1.0f;
}

const std::string& ScreenCtrl::ResourcePath() const {
    return validLevel(*this, currentLevel) ? resourcePath[currentLevel] : kNoResourcePath;
}

float ScreenCtrl::screenW() const {
    return static_cast<float>(runtime().screen().width());
}

float ScreenCtrl::screenH() const {
    return static_cast<float>(runtime().screen().height());
}

// ---------------------------------------------------------------------------------------------
// Scaled and anchored rectangles

Rect ScreenCtrl::ScaledRect(float x, float y, float width, float height) const {
    return ScaledRect(Rect(x, y, width, height));
}

Rect ScreenCtrl::ScaledRect(const Rect& r) const {
    const float sf = ScaleFactor();
    return {r.x * sf, r.y * sf, r.width * sf, r.height * sf};
}

Rect ScreenCtrl::ScaledRectTopLeft(float x, float y, float width, float height) const {
    return ScaledRectTopLeft(Rect(x, y, width, height));
}

// Subtracting the centre cancels the translation in `matrix`: at scale 1 with centre x 240, an x
// of 10 becomes -230 and is drawn at 10.
Rect ScreenCtrl::ScaledRectTopLeft(const Rect& r) const {
    const float sf = ScaleFactor();
    return {r.x * sf - matrixCenter.x, r.y * sf - matrixCenter.y, r.width * sf, r.height * sf};
}

Rect ScreenCtrl::ScaledRectTopRight(float x, float y, float width, float height) const {
    return ScaledRectTopRight(Rect(x, y, width, height));
}

// x is the gap between the right edges, so the scaled width is taken off too. Screen 480, centre
// 240, scale 1, x 5 and width 200 give 240 - 205 = 35, drawn from 275 to 475.
Rect ScreenCtrl::ScaledRectTopRight(const Rect& r) const {
    const float sf = ScaleFactor();
    return {(screenW() - matrixCenter.x) - (r.x + r.width) * sf, r.y * sf - matrixCenter.y,
            r.width * sf, r.height * sf};
}

Rect ScreenCtrl::ScaledRectBottomLeft(float x, float y, float width, float height) const {
    return ScaledRectBottomLeft(Rect(x, y, width, height));
}

Rect ScreenCtrl::ScaledRectBottomLeft(const Rect& r) const {
    const float sf = ScaleFactor();
    return {r.x * sf - matrixCenter.x, (screenH() - matrixCenter.y) - (r.y + r.height) * sf,
            r.width * sf, r.height * sf};
}

Rect ScreenCtrl::ScaledRectBottomRight(float x, float y, float width, float height) const {
    return ScaledRectBottomRight(Rect(x, y, width, height));
}

Rect ScreenCtrl::ScaledRectBottomRight(const Rect& r) const {
    const float sf = ScaleFactor();
    return {(screenW() - matrixCenter.x) - (r.x + r.width) * sf,
            (screenH() - matrixCenter.y) - (r.y + r.height) * sf, r.width * sf, r.height * sf};
}

Rect ScreenCtrl::ScaledRectCenter(float x, float y, float width, float height) const {
    return ScaledRectCenter(Rect(x, y, width, height));
}

// Taking off matrixCenter also removes matrixCenterOffset, so the rectangle stays on the true
// screen centre. With no offset, a width of 100 at scale 2 and x 0 runs from -100 to 100.
Rect ScreenCtrl::ScaledRectCenter(const Rect& r) const {
    const float sf = ScaleFactor();
    // The half size is rounded to whole reference units before scaling.
    return {(nearest(screenW() * 0.5f) - matrixCenter.x) + (r.x - nearest(r.width * 0.5f)) * sf,
            (nearest(screenH() * 0.5f) - matrixCenter.y) + (r.y - nearest(r.height * 0.5f)) * sf,
            r.width * sf, r.height * sf};
}

// The size is in screen pixels already, so the scale factor is not applied.
Rect ScreenCtrl::FullScreenRect() const {
    return {-matrixCenter.x, -matrixCenter.y, screenW(), screenH()};
}

Vector2 ScreenCtrl::ScaledVector2(float x, float y) const {
    return ScaledVector2(Vector2(x, y));
}

Vector2 ScreenCtrl::ScaledVector2(Vector2 v) const {
    return v * ScaleFactor();
}

Vector2 ScreenCtrl::AlignInput(Vector2 input) const {
    // Pointer y grows upwards and GUI y downwards, hence the flip. On a 480x800 screen centred at
    // (240, 400), the pointer (0, 800) becomes (0, 0) and then (-240, -400).
    const Vector3 gui(input.x, screenH() - input.y, 0.0f);
    const Vector3 local = matrix.inverse().multiplyPoint(gui);
    return {local.x, local.y};
}

// ---------------------------------------------------------------------------------------------
// Moments

void ScreenCtrl::onCreate() {
    const Screen& screen = runtime().screen();
    const float density = screen.dpi();

    std::string line = "ScreenCtrl: " + std::to_string(screen.width()) + "x" +
                       std::to_string(screen.height()) + " @ " + shortestText(density) + " dpi";
    runtime().log().info(line);

    // 0 (or anything up to 1) means the platform does not know the density: keep the level.
    if (density > 1.0f) {
        for (std::size_t i = 0; i < dpi.size(); ++i) {
            // There is no early exit, so the last qualifying level wins and thresholds should
            // ascend. With 0 and 210, a density of 320 passes both and picks level 1, while
            // exactly 210 stays at level 0.
            if (density > dpi[i] && validLevel(*this, static_cast<int>(i))) {
                currentLevel = static_cast<int>(i);
            }
        }
    }
}

void ScreenCtrl::onFrame() {
    const Screen& screen = runtime().screen();
    const int w = screen.width();
    const int h = screen.height();

    // Centre upkeep: only when the screen size or the offset changed.
    if (w != savedScreenWidth || h != savedScreenHeight ||
        !approxEqual(matrixCenterOffset, prevMatrixCenterOffset)) {
        if (centerMatrixOnScreen) {
            // Rounding comes before the offset is added, so an odd screen size cannot put the
            // centre on half a pixel, but a fractional offset is kept.
            matrixCenter.x = nearest(static_cast<float>(w) * 0.5f) + matrixCenterOffset.x;
            matrixCenter.y = nearest(static_cast<float>(h) * 0.5f) + matrixCenterOffset.y;
        }
        savedScreenWidth = w;
        savedScreenHeight = h;
        prevMatrixCenterOffset = matrixCenterOffset;
    }

    // Transform upkeep: only when the angle, centre or scale changed.
    const bool angleChanged = matrixAngle != prevMatrixAngle;
    if (angleChanged) {
        quat = Quaternion::euler(0.0f, 0.0f, matrixAngle);
    }
    // Tested after the centre step, so a resize reaches the transform in the same frame. Values
    // written straight into matrixCenter or matrixScale are picked up here as well.
    if (angleChanged || !approxEqual(matrixCenter, prevMatrixCenter) ||
        !approxEqual(matrixScale, prevMatrixScale)) {
        matrix = Matrix4x4::trs(matrixCenter, quat, matrixScale);
        prevMatrixAngle = matrixAngle;
        prevMatrixScale = matrixScale;
        prevMatrixCenter = matrixCenter;
    }
}

void ScreenCtrl::onGui() {
    if (!showDebugInfo) {
        return;
    }
    const Screen& screen = runtime().screen();
    Gui& gui = runtime().gui();
    gui.setMatrix(matrix);
    // A fixed buffer: the label is drawn in every GUI event and must not allocate.
    int n = std::snprintf(debugText_, sizeof debugText_, "%dx%dpx @ %.2f dpi", screen.width(),
                          screen.height(), static_cast<double>(screen.dpi()));
    // snprintf returns the length the full text would need, not what was stored, so it is capped
    // at 95 characters. A negative result, an encoding error, gives an empty label.
    std::size_t len = n < 0 ? 0 : std::min<std::size_t>(n, sizeof debugText_ - 1);
    gui.label(ScaledRectBottomRight(5, 5, 200, 40), std::string_view(debugText_, len));
}

} // namespace wb
