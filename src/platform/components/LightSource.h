#pragma once
// A light. Its component enabled flag is the light's on/off state.
//
// A directional light (a sun) shines along its object's forward axis everywhere. A spot light
// shines from its object's position along the forward axis in a cone `spotAngle` degrees wide,
// softening over its outer `spotSoftness` share and fading out at `range` metres; a point light
// shines all around up to `range`; an ambient light lights every surface evenly from all
// sides. A scene without an ambient light gets a dim one, so that shadowed sides stay visible.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/math/LinearColor.h"

namespace wb {

enum class LightKind { Directional, Spot, Point, Ambient };

class LightSource : public Component {
public:
    LightKind kind = LightKind::Point;
    LinearColor color = LinearColor::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 45.0f;
    float spotSoftness = 0.3f;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<LightSource>(
            "LightSource", field("kind", &LightSource::kind), field("color", &LightSource::color),
            field("intensity", &LightSource::intensity), field("range", &LightSource::range),
            field("spotAngle", &LightSource::spotAngle),
            field("spotSoftness", &LightSource::spotSoftness));
    }
};

} // namespace wb
