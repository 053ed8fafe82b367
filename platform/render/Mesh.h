#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// One vertex of a mesh: position, unit normal and texture coordinate.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

/// A number never handed out before in this run.
[[nodiscard]] uint64_t NextMeshRevision();

/// Indexed triangles in object space, wound counter-clockwise seen from the front in the scene's axes.
/// `revision` is unique across every mesh of the run and changes whenever the contents do, so GPU copies
/// know when to refresh (even if another mesh later takes the same address).
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    /// One per vertex, multiplied into the drawn item's colour (so one mesh holds parts of many colours); empty: white.
    std::vector<Color> colors;
    uint64_t revision = NextMeshRevision();

    [[nodiscard]] size_t TriangleCount() const { return indices.size() / 3; }
    [[nodiscard]] bool Empty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
        colors.clear();
        revision = NextMeshRevision();
    }
};

/// Swaps the winding of every triangle that is clockwise about its vertices' summed normal.
void OrientTrianglesToNormals(Mesh& mesh);

/// The centre and radius of a sphere holding every vertex (zero for an empty mesh).
struct MeshBounds {
    Vec3 center;
    float radius = 0;
};
[[nodiscard]] MeshBounds ComputeBounds(const Mesh& mesh);

}  // namespace platform
