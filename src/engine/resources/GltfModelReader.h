#pragma once
// Reads a binary glTF 2.0 file (.glb) into a ModelAsset: the default scene's node tree is
// flattened (each mesh's vertices moved by its node's world matrix), triangles only; positions,
// normals (made from the faces when the file has none) and the first texture coordinates; per
// material the base colour factor and texture. Model space is taken as the engine's: metres,
// +Y up, +Z forward.

#include "engine/resources/ModelAsset.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace wb {

class GltfModelReader {
public:
    // The model, or none with `error` saying what is wrong with the file.
    static std::shared_ptr<ModelAsset> read(std::span<const std::uint8_t> glb, std::string& error);
};

} // namespace wb
