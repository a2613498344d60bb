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
//
// A model file is outside input, so it can reach nothing the game did not hand it: its JSON is
// refused when nested deeper than every other JSON the game reads (kMaxJsonDepth, checked by a
// flat scan before it is parsed), and a buffer or image it names by URI is read only from the
// folder the caller names, through a relative path that stays inside it (no "..", no absolute
// path, no symbolic link out of it), only when it is a regular file (never a FIFO or a device,
// which could block), and only within the caller's byte budget. Data URIs live inside the file
// and are bounded by its own size.
//
// Nothing the file says is trusted in arithmetic: an accessor's offset, stride and count are each
// bounded by the bytes of its buffer view before any size is made from them, and the view by its
// buffer (an image's view too, before tinygltf hands its bytes on). The scene must be a tree (a
// node reached twice is refused), the flattened model holds at most 4096 primitives, 2^20
// vertices and 3 * 2^20 indices, checked from the counts the accessors claim before they are
// read, and every number it keeps is finite (positions, normals, texture coordinates, weights,
// node transforms, inverse bind matrices, animation keys). Pictures are decoded by
// engine/resources/ImageFile, which refuses from the header one too large to decode. A refusal
// is one line that names the mesh and primitive, the attribute, the accessor or the node.

#include "engine/resources/ModelAsset.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace wb {

class GltfModelReader {
public:
    // Where a model's external files may come from.
    struct ExternalFiles {
        std::filesystem::path folder; // the model's own folder; empty: no external file at all
        std::size_t maxBytes = 0;     // all external files together
    };

    // The model, or none with `error` saying what is wrong with the file. The first form reads
    // no external file.
    static std::shared_ptr<ModelAsset> read(std::span<const std::uint8_t> glb, std::string& error);
    static std::shared_ptr<ModelAsset> read(std::span<const std::uint8_t> glb,
                                            const ExternalFiles& files, std::string& error);
};

} // namespace wb
