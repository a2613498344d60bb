#pragma once
// A triangle mesh on the CPU side: interleaved vertices and 32-bit indices, in the model's own
// space (metres; +Y up, +Z forward).

#include <cstdint>
#include <vector>

namespace wb {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

} // namespace wb
