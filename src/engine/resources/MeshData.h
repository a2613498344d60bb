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

// The joints that move a vertex of a skinned mesh (indices into the model's skeleton) and how
// much each does; the weights sum to 1.
struct SkinVertex {
    std::uint8_t joints[4];
    float weights[4];
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // One per vertex for a skinned mesh; empty otherwise.
    std::vector<SkinVertex> skin;
};

} // namespace wb
