#pragma once
// Lays the direct children of a UI element out on a circle or an arc around its centre: the
// first child at `StartAngle`, each next one (`MaxAngle` - `MinAngle`) / (n - 1) degrees
// further (counter-clockwise on screen), all `fDistance` from the element's origin. Each
// placed child's anchors and pivot are centred.

#include "platform/core/SceneFields.h"
#include "platform/ui/UiLayoutGroup.h"

namespace wb {

class RadialLayout : public UiLayoutGroup {
public:
    float fDistance = 0.0f;
    float MinAngle = 0.0f;
    float MaxAngle = 0.0f;
    float StartAngle = 0.0f;

    void onEnabled() override;
    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<RadialLayout>("RadialLayout", field("fDistance", &RadialLayout::fDistance),
                                     field("MinAngle", &RadialLayout::MinAngle),
                                     field("MaxAngle", &RadialLayout::MaxAngle),
                                     field("StartAngle", &RadialLayout::StartAngle));
    }

private:
    void CalculateRadial();
};

} // namespace wb
