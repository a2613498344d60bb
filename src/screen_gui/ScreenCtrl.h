#pragma once
// The screen scaling controller: makes the immediate-mode GUI independent of the phone's
// resolution and pixel density.
//
// - At creation it logs the screen and picks a density level from the reported density; the
//   level gives ScaleFactor() and ResourcePath() (the folder of density-matched assets).
// - The anchored operations turn rectangles in reference units (pixels at scale 1) into
//   rectangles in centred GUI space: under `matrix` they land at a screen corner or the centre.
// - Every frame it keeps `matrixCenter` (normally the screen centre) and `matrix` up to date.
// - AlignInput() maps a pointer position back into centred GUI space.
// - With showDebugInfo it labels the screen size and density in the bottom-right corner.
//
// Out-of-range levels: a `currentLevel` outside the level tables reads as scale 1 and an empty
// resource prefix, and the level choice only picks indices that all of dpi, resourcePath and
// scaleFactor have.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/services/GuiScale.h"

#include "platform/core/SceneFields.h"
#include <string>
#include <vector>

namespace wb {

class Runtime;

class ScreenCtrl : public Component, public GuiScale {
public:
    // A level qualifies when the reported density is strictly greater than its threshold.
    std::vector<float> dpi{0.0f, 210.0f};
    // Reference width of each level; not used by the level choice.
    std::vector<int> screenWidth{480, 960};
    std::vector<std::string> resourcePath{"100percent/", "200percent/"};
    std::vector<float> scaleFactor{1.0f, 2.0f};
    int currentLevel = 0;
    // When set, matrixCenter follows the screen centre plus matrixCenterOffset.
    bool centerMatrixOnScreen = true;
    // From centred GUI space to GUI space.
    Matrix4x4 matrix;
    // Degrees; positive turns the GUI clockwise on screen.
    float matrixAngle = 0.0f;
    Vector3 matrixCenter;
    Vector3 matrixCenterOffset;
    Vector3 matrixScale{1.0f, 1.0f, 1.0f};
    bool showDebugInfo = false;

    // The controller of the loaded scenes, searched once and then cached; nullptr (with a
    // warning, on every call) when there is none.
    static ScreenCtrl* instance(Runtime& runtime);

    float ScaleFactor() const override;
    const std::string& ResourcePath() const override;

    // (x, y, width, height) times the scale factor; no centre compensation.
    Rect ScaledRect(float x, float y, float width, float height) const;
    Rect ScaledRect(const Rect& baseRect) const;

    // Anchored rectangles in centred GUI space; x and y are distances from the named corner in
    // reference units (for Center: the displacement of the rectangle's centre from the screen's).
    Rect ScaledRectTopLeft(float xDistanceFromCorner, float yDistanceFromCorner, float width,
                           float height) const;
    Rect ScaledRectTopLeft(const Rect& baseRect) const;
    Rect ScaledRectTopRight(float xDistanceFromCorner, float yDistanceFromCorner, float width,
                            float height) const;
    Rect ScaledRectTopRight(const Rect& baseRect) const;
    Rect ScaledRectBottomLeft(float xDistanceFromCorner, float yDistanceFromCorner, float width,
                              float height) const;
    Rect ScaledRectBottomLeft(const Rect& baseRect) const;
    Rect ScaledRectBottomRight(float xDistanceFromCorner, float yDistanceFromCorner, float width,
                               float height) const;
    Rect ScaledRectBottomRight(const Rect& baseRect) const;
    Rect ScaledRectCenter(float xDistanceFromCorner, float yDistanceFromCorner, float width,
                          float height) const;
    Rect ScaledRectCenter(const Rect& baseRect) const;

    // The whole screen under `matrix` (angle 0, scale 1).
    Rect FullScreenRect() const;

    Vector2 ScaledVector2(float x, float y) const;
    Vector2 ScaledVector2(Vector2 baseVector2) const;

    // A pointer position (origin bottom-left, y up) in centred GUI space.
    Vector2 AlignInput(Vector2 input) const;

    void onCreate() override;
    void onFrame() override;
    void onGui() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<ScreenCtrl>("ScreenCtrl", field("dpi", &ScreenCtrl::dpi),
                                   field("screenWidth", &ScreenCtrl::screenWidth),
                                   field("resourcePath", &ScreenCtrl::resourcePath),
                                   field("scaleFactor", &ScreenCtrl::scaleFactor),
                                   field("currentLevel", &ScreenCtrl::currentLevel),
                                   field("centerMatrixOnScreen", &ScreenCtrl::centerMatrixOnScreen),
                                   field("matrixAngle", &ScreenCtrl::matrixAngle),
                                   field("matrixCenter", &ScreenCtrl::matrixCenter),
                                   field("matrixCenterOffset", &ScreenCtrl::matrixCenterOffset),
                                   field("matrixScale", &ScreenCtrl::matrixScale),
                                   field("showDebugInfo", &ScreenCtrl::showDebugInfo));
    }

private:
    float screenW() const;
    float screenH() const;

    float prevMatrixAngle = -1.0f; // -1 so that the first frame builds the transform
    Vector3 prevMatrixCenter;
    Vector3 prevMatrixCenterOffset;
    Vector3 prevMatrixScale{0.0f, 0.0f, 0.0f};
    Quaternion quat;
    int savedScreenWidth = 0;
    int savedScreenHeight = 0;
    char debugText_[96] = {};

    static Ref<ScreenCtrl> s_Instance;
};

} // namespace wb
