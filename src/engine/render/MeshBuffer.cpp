/*
 * Copies a mesh into GPU buffers once, at construction, and records their layout in a vertex
 * array, so that draw() only has to bind that array and issue one indexed call. The constructor,
 * draw() and the destructor all need the OpenGL context to be current. The skin buffer's handle
 * stays 0 for a mesh without usable skin data, and both skinned() and the destructor go by that.
 */
#include "engine/render/MeshBuffer.h"

#include "engine/render/GlApi.h"

#include <cstddef>

namespace wb {

MeshBuffer::MeshBuffer(const MeshData& mesh) : indexCount_(static_cast<int>(mesh.indices.size())) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indices_);
    // The vertex array remembers this binding, so it must be made while the array is bound and
    // stay until the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    // Each attribute keeps the buffer bound to GL_ARRAY_BUFFER at this call, so binding the skin
    // buffer later leaves these three reading from vertices_.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // Skin data must match the vertices one to one: 80 entries for 100 vertices are left out, and
    // the mesh counts as unskinned.
    if (!mesh.skin.empty() && mesh.skin.size() == mesh.vertices.size()) {
        glGenBuffers(1, &skin_);
        glBindBuffer(GL_ARRAY_BUFFER, skin_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.skin.size() * sizeof(SkinVertex)),
                     mesh.skin.data(), GL_STATIC_DRAW);
        const auto skinStride = static_cast<GLsizei>(sizeof(SkinVertex));
        glEnableVertexAttribArray(3);
        // Not normalised: joint 7 reaches the shader as 7.0, not 7/255.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_FALSE, skinStride,
                              reinterpret_cast<const void*>(offsetof(SkinVertex, joints)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, skinStride,
                              reinterpret_cast<const void*>(offsetof(SkinVertex, weights)));
    }
    glBindVertexArray(0);
}

MeshBuffer::~MeshBuffer() {
    if (skin_ != 0) {
        glDeleteBuffers(1, &skin_);
    }
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void MeshBuffer::draw() const {
    glBindVertexArray(vertexArray_);
    // The null pointer is a byte offset of 0 into the vertex array's index buffer; the count is of
    // indices, so 12 triangles give 36.
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

} // namespace wb
