#pragma once
// A camera; the one marked main is what billboards turn towards and what the picture shows.
// It looks along its object's forward axis; `fieldOfView` is the vertical angle in degrees,
// and what lies nearer than `nearClip` or farther than `farClip` metres is not drawn. Where
// nothing is drawn the picture shows `background`.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/math/LinearColor.h"

namespace wb {

class CameraList;

class Camera : public Component {
public:
    bool main = true;
    float fieldOfView = 60.0f;
    float nearClip = 0.1f;
    float farClip = 500.0f;
    LinearColor background{0.55f, 0.70f, 0.85f, 1.0f};

    ~Camera() override;
    // Joins the runtime's camera list.
    void onCreate() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<Camera>(
            "Camera", field("main", &Camera::main), field("fieldOfView", &Camera::fieldOfView),
            field("nearClip", &Camera::nearClip), field("farClip", &Camera::farClip),
            field("background", &Camera::background));
    }

private:
    CameraList* list_ = nullptr;
};

} // namespace wb
