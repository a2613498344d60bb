#pragma once
// A spinning "busy" image drawn on top of the immediate-mode GUI while it is switched on.
//
// Its size and position are in reference units and scaled with ScreenCtrl's scale factor; the
// position is the image's centre measured from the screen's top-left corner, like the top-left
// anchored rectangles, so it can sit over any element of such a layout. At start the image is
// swapped for its density-matched variant (ResourcePath() + the texture's asset name), with its
// size taken from the scene's texture before the swap. Show/Hide may be called at any time.

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

#include "platform/core/SceneFields.h"
#include <memory>

namespace wb {

class Texture2D;

class LoadingIndicator : public Component {
public:
    // Drawn in GUI events while set.
    bool on = false;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<LoadingIndicator>(
            "LoadingIndicator", field("on", &LoadingIndicator::on),
            field("speedFactor", &LoadingIndicator::speedFactor),
            field("loadingIndicatorTex", &LoadingIndicator::loadingIndicatorTex));
    }

private:
    Quaternion quat;
    Matrix4x4 matrix;

public:
    // Spin speed, degrees per second of game time.
    float speedFactor = 200.0f;
    // The image; scene data assigns the 100 % variant, start swaps in the level's variant.
    std::shared_ptr<const Texture2D> loadingIndicatorTex;

    // Centre at the screen's top-left corner.
    void Show();
    // Centre at `pos`, reference units from the screen's top-left corner. Moves it if already on.
    void Show(Vector2 pos);
    void Hide();

    void onStart() override;
    void onGui() override;

private:
    Rect texRect{0.0f, 0.0f, 32.0f, 32.0f};
    Vector2 offset;
};

} // namespace wb
