#pragma once
// A packaged 3D model ("models/Wolf" from models/Wolf.glb): its meshes flattened into the
// model's own space, one part per material, with the material's base colour and texture; for a
// skinned model also its skeleton (the mesh is in the bind pose) and its clips.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Skeleton.h"
#include "engine/resources/MeshData.h"
#include "platform/math/LinearColor.h"
#include "platform/math/Vector3.h"
#include "platform/services/ResourceStore.h"

#include <memory>
#include <string_view>
#include <vector>

namespace wb {

struct ModelPart {
    MeshData mesh;
    LinearColor baseColor = LinearColor::white();
    std::shared_ptr<const Texture2D> texture; // none: the colour alone
};

class ModelAsset : public Asset {
public:
    std::vector<ModelPart> parts;
    Vector3 boundsMin;
    Vector3 boundsMax;
    Skeleton skeleton;
    std::vector<AnimationClip> clips;

    // The index of the clip named `name`, or -1.
    int findClip(std::string_view name) const {
        for (std::size_t i = 0; i < clips.size(); ++i) {
            if (clips[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

} // namespace wb
