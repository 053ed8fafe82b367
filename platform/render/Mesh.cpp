/*
 * Supplies the mesh helpers for revision numbers, triangle winding and bounding spheres. Only the
 * winding pass modifies the mesh, and it leaves the revision as it was.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace platform {

uint64_t NextMeshRevision() {
    // Atomic, so meshes created on different threads still get distinct numbers. Counting starts
    // at 1.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

void OrientTrianglesToNormals(Mesh& mesh) {
    // The t + 2 bound skips an incomplete triangle at the end of the list.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
        Vec3 face = Cross(b.position - a.position, c.position - a.position);
        // Swapping two corners reverses the winding. A degenerate triangle gives a zero dot
        // product and stays as it is.
        if (Dot(face, a.normal + b.normal + c.normal) < 0) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
}

MeshBounds ComputeBounds(const Mesh& mesh) {
    // Without this exit the infinite starting corners would sum to a NaN centre.
    if (mesh.vertices.empty()) return {};
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Vec3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    for (const auto& v : mesh.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    MeshBounds b;
    b.center = (lo + hi) * 0.5f;
    // The centre is that of the bounding box, so the sphere holds every vertex but need not be the
    // smallest possible.
    for (const auto& v : mesh.vertices) b.radius = std::max(b.radius, Distance(v.position, b.center));
    return b;
}

}  // namespace platform
