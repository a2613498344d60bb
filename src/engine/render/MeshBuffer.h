#pragma once
// A mesh uploaded to the GPU: one vertex array with position (location 0), normal (1) and
// texture coordinate (2), and an index buffer; a skinned mesh also has its vertices' joints
// (3, four bytes read as floats) and weights (4) in a second buffer.

#include "engine/resources/MeshData.h"

namespace wb {

class MeshBuffer {
public:
    explicit MeshBuffer(const MeshData& mesh);
    ~MeshBuffer();
    MeshBuffer(const MeshBuffer&) = delete;
    MeshBuffer& operator=(const MeshBuffer&) = delete;

    void draw() const;
    int indexCount() const { return indexCount_; }
    bool skinned() const { return skin_ != 0; }

private:
    unsigned vertexArray_ = 0;
    unsigned vertices_ = 0;
    unsigned indices_ = 0;
    unsigned skin_ = 0;
    int indexCount_ = 0;
};

} // namespace wb
