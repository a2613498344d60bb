#pragma once
// Reads a binary glTF 2.0 file (.glb) into a ModelAsset: the default scene's node tree is
// flattened (each mesh's vertices moved by its node's world matrix), triangles only; positions,
// normals (made from the faces when the file has none) and the first texture coordinates; per
// material the base colour factor and texture.
//
// glTF is right-handed (+Y up, the model's front towards +Z, its right side at -X); the engine
// is left-handed with +X right. X of positions and normals is negated, which keeps up and front
// and puts the model's right at +X, and each triangle's index order is reversed so that faces
// wound counter-clockwise in the file stay counter-clockwise seen from outside. A model made in
// any glTF exporter's convention then loads the right way round. Base colours are linear, as
// glTF stores them.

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
