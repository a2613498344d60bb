#pragma once
// A 3D model drawn at its object's place, rotation and scale while the component is active.
//
// `model` names a packaged model by asset path without extension ("models/Wolf"); a scene that
// names a model that is not there does not load. Its materials' colours are multiplied by
// `tint`; `texture`, when set, names a texture resource drawn instead of the model's own
// ("globe" takes the density-matched globe map). An unlit model shows its colours as they are,
// whatever the lights.

#include "platform/core/Component.h"
#include "platform/math/LinearColor.h"

#include "platform/core/SceneFields.h"
#include <string>

namespace wb {

class Model : public Component {
public:
    std::string model;
    LinearColor tint = LinearColor::white();
    std::string texture;
    bool lit = true;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<Model>("Model", field("model", &Model::model, AssetPath::Model),
                              field("texture", &Model::texture, AssetPath::Texture),
                              field("tint", &Model::tint), field("lit", &Model::lit));
    }
};

} // namespace wb
