#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

/// A mesh copied to the GPU: vertex array, vertex and index buffers, drawn as instances read from a buffer of
/// DrawInstance records. Vertex attributes: 0 position, 1 normal, 2 texture coordinate, 3 capsule side, 13 colour
/// (see Mesh::colors); per instance: 4-7 model matrix, 8-10 normal matrix, 11 colour, 12 capsule cap scale.
class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Replaces the GPU copy with `mesh`'s contents; `capsuleSides` (one per vertex, see BuildStretchableCapsule)
    /// makes it the capsule that the vertex shader stretches.
    void Upload(const Mesh& mesh, const std::vector<float>* capsuleSides = nullptr);
    /// One instanced draw of the mesh's indices from `firstIndex` (`indexCount` of them, 0: to the end, clamped to
    /// the mesh), `count` instances from `instanceBuffer` starting at `firstInstance`; returns false (drawing
    /// nothing) when the range or the count is empty.
    bool DrawInstances(unsigned int instanceBuffer, size_t firstInstance, size_t count, size_t firstIndex = 0,
                       size_t indexCount = 0) const;
    /// Triangles that DrawInstances draws per instance for this index range.
    [[nodiscard]] size_t TrianglesIn(size_t firstIndex, size_t indexCount) const;
    /// Makes meshes without vertex colours draw white ones: the constant value of their colour attribute, which is
    /// the context's and not the mesh's.
    static void SetPlainVertexColor();
    [[nodiscard]] uint64_t Revision() const { return revision_; }
    [[nodiscard]] size_t TriangleCount() const { return indexCount_ / 3; }

private:
    unsigned int vao_ = 0, vbo_ = 0, ibo_ = 0, sideBuffer_ = 0, colorBuffer_ = 0;
    size_t indexCount_ = 0;
    uint64_t revision_ = 0;
};

}  // namespace platform
