#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

/// A mesh copied to the GPU: vertex array, vertex and index buffers, drawn as instances read from a buffer of
/// DrawInstance records. Vertex attributes: 0 position, 1 normal, 2 texture coordinate, 3 capsule side; per
/// instance: 4-7 model matrix, 8-10 normal matrix, 11 colour, 12 capsule cap scale.
class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Replaces the GPU copy with `mesh`'s contents; `capsuleSides` (one per vertex, see BuildStretchableCapsule)
    /// makes it the capsule that the vertex shader stretches.
    void Upload(const Mesh& mesh, const std::vector<float>* capsuleSides = nullptr);
    /// One instanced draw of the whole mesh, `count` instances from `instanceBuffer` starting at `firstInstance`;
    /// returns false (drawing nothing) when the mesh or the count is empty.
    bool DrawInstances(unsigned int instanceBuffer, size_t firstInstance, size_t count) const;
    [[nodiscard]] uint64_t Revision() const { return revision_; }
    [[nodiscard]] size_t TriangleCount() const { return indexCount_ / 3; }

private:
    unsigned int vao_ = 0, vbo_ = 0, ibo_ = 0, sideBuffer_ = 0;
    size_t indexCount_ = 0;
    uint64_t revision_ = 0;
};

}  // namespace platform
