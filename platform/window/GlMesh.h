#pragma once
#include <cstdint>

#include "platform/render/Mesh.h"

namespace platform {

/// A mesh copied to the GPU: vertex array, vertex and index buffers.
class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Replaces the GPU copy with `mesh`'s contents.
    void Upload(const Mesh& mesh);
    /// One indexed draw of the whole mesh; returns false (drawing nothing) when it is empty.
    bool Draw() const;
    [[nodiscard]] uint64_t Revision() const { return revision_; }
    [[nodiscard]] size_t TriangleCount() const { return indexCount_ / 3; }

private:
    unsigned int vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexCount_ = 0;
    uint64_t revision_ = 0;
};

}  // namespace platform
