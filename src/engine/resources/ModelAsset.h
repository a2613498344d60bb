#pragma once
// A packaged 3D model ("models/Wolf" from models/Wolf.glb): its meshes flattened into the
// model's own space, one part per material, with the material's base colour and texture.

#include "engine/resources/MeshData.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/services/ResourceStore.h"

#include <memory>
#include <vector>

namespace wb {

struct ModelPart {
    MeshData mesh;
    Color baseColor = Color::white();
    std::shared_ptr<const Texture2D> texture; // none: the colour alone
};

class ModelAsset : public Asset {
public:
    std::vector<ModelPart> parts;
    Vector3 boundsMin;
    Vector3 boundsMax;
};

} // namespace wb
