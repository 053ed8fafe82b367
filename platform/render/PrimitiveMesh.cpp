#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Slices go around the y axis and stacks run from pole to pole. The stack count must stay even,
// because BuildRoundShape relies on a ring lying exactly on the equator.
constexpr int kSlices = 16;
constexpr int kStacks = 8;

uint32_t AddVertex(Mesh& mesh, Vec3 p, Vec3 n, Vec2 uv) {
    mesh.vertices.push_back({p, n.Normalized(), uv});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// Expects the corners in order around the edge, since it splits the quad along the a-c diagonal.
void AddQuad(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Gives each face its own four vertices, 24 in all, because a corner shared by three faces would
// need three different normals.
void BuildBox(Mesh& mesh) {
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // Two axes spanning the face.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // The cross product is perpendicular to both n and u, so u and v span the face.
        Vec3 v = Cross(n, u);
        Vec3 c = n * 0.5f;
        uint32_t i0 = AddVertex(mesh, c - u * 0.5f - v * 0.5f, n, {0, 0});
        uint32_t i1 = AddVertex(mesh, c + u * 0.5f - v * 0.5f, n, {1, 0});
        uint32_t i2 = AddVertex(mesh, c + u * 0.5f + v * 0.5f, n, {1, 1});
        uint32_t i3 = AddVertex(mesh, c - u * 0.5f + v * 0.5f, n, {0, 1});
        AddQuad(mesh, i0, i1, i2, i3);
    }
}

void BuildPlane(Mesh& mesh) {
    Vec3 n = Vec3::Up();
    uint32_t i0 = AddVertex(mesh, {-0.5f, 0, -0.5f}, n, {0, 0});
    uint32_t i1 = AddVertex(mesh, {0.5f, 0, -0.5f}, n, {1, 0});
    uint32_t i2 = AddVertex(mesh, {0.5f, 0, 0.5f}, n, {1, 1});
    uint32_t i3 = AddVertex(mesh, {-0.5f, 0, 0.5f}, n, {0, 1});
    AddQuad(mesh, i0, i1, i2, i3);
}

/// A ring of vertices at height y with radius r; normals are (horizontal * radial, normalY), normalised.
uint32_t AddRing(Mesh& mesh, float y, float radius, float horizontal, float normalY, float v) {
    uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    // Runs one step past the last slice: 17 vertices for 16 slices. The last repeats the first
    // position but has u = 1 instead of 0, so the texture does not run backwards across the seam.
    for (int i = 0; i <= kSlices; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / kSlices;
        float cx = std::cos(a), cz = std::sin(a);
        AddVertex(mesh, {cx * radius, y, cz * radius}, {cx * horizontal, normalY, cz * horizontal},
                  {static_cast<float>(i) / kSlices, v});
    }
    return first;
}

// Both rings must come from AddRing, whose extra seam vertex makes index i + 1 valid for the last
// slice.
void JoinRings(Mesh& mesh, uint32_t lower, uint32_t upper) {
    for (uint32_t i = 0; i < kSlices; ++i) AddQuad(mesh, lower + i, lower + i + 1, upper + i + 1, upper + i);
}

void AddCap(Mesh& mesh, float y, float normalY) {
    // The cap has its own rim rather than reusing the side's ring, because its normals point along
    // y and its texture coordinates map a disc.
    uint32_t centre = AddVertex(mesh, {0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= kSlices; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / kSlices;
        AddVertex(mesh, {std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, {0, normalY, 0},
                  {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (uint32_t i = 0; i < kSlices; ++i) mesh.indices.insert(mesh.indices.end(), {centre, first + i, first + i + 1});
}

void BuildCylinder(Mesh& mesh) {
    uint32_t bottom = AddRing(mesh, -0.5f, 0.5f, 1, 0, 0);
    uint32_t top = AddRing(mesh, 0.5f, 0.5f, 1, 0, 1);
    JoinRings(mesh, bottom, top);
    AddCap(mesh, 0.5f, 1);
    AddCap(mesh, -0.5f, -1);
}

/// The point sits at y = 0.5 above a base of radius 0.5 at y = -0.5. The point gets one vertex per slice, with the
/// slice's side normal, so the sides shade smoothly around the cone instead of faceting at the tip.
void BuildCone(Mesh& mesh) {
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    uint32_t base = AddRing(mesh, -0.5f, 0.5f, 1, 0.5f, 0);
    uint32_t tip = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i < kSlices; ++i) {
        float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / kSlices;
        AddVertex(mesh, {0, 0.5f, 0}, {std::cos(a), 0.5f, std::sin(a)}, {(static_cast<float>(i) + 0.5f) / kSlices, 1});
    }
    for (uint32_t i = 0; i < kSlices; ++i) mesh.indices.insert(mesh.indices.end(), {base + i, base + i + 1, tip + i});
    AddCap(mesh, -0.5f, -1);
}

/// Sphere of radius 0.5 in x/z; `capY` scales the hemispheres' y radius and `halfStraight` separates them, with an
/// extra ring at the equator when they are apart or `splitEquator` asks for one. Normals are pre-distorted so that
/// they come out round once y is scaled by 1 / capY. `sides`, when given, gets each vertex's half: -1 or +1.
void BuildRoundShape(Mesh& mesh, float capY, float halfStraight, bool splitEquator = false,
                     std::vector<float>* sides = nullptr) {
    uint32_t previous = 0;
    auto markSide = [&mesh, sides](float side) {
        if (sides) sides->resize(mesh.vertices.size(), side);
    };
    for (int s = 0; s <= kStacks; ++s) {
        float lat = -0.5f * kPi + kPi * static_cast<float>(s) / kStacks;
        bool lower = s * 2 <= kStacks;
        float offset = lower ? -halfStraight : halfStraight;
        float v = static_cast<float>(s) / kStacks;
        uint32_t ring = AddRing(mesh, offset + std::sin(lat) * 0.5f * capY, std::cos(lat) * 0.5f, std::cos(lat),
                                std::sin(lat) / capY, v);
        markSide(lower ? -1.0f : 1.0f);
        if (s > 0) JoinRings(mesh, previous, ring);
        if (s * 2 == kStacks && (halfStraight > 0 || splitEquator)) {
            uint32_t upper = AddRing(mesh, halfStraight, 0.5f, 1, 0, v);
            markSide(1.0f);
            JoinRings(mesh, ring, upper);
            ring = upper;
        }
        previous = ring;
    }
}

float CapScaleForRatio(float heightOverDiameter) {
    float ratio = std::max(1.0f, std::isfinite(heightOverDiameter) ? heightOverDiameter : 1.0f);
    // In unit space the caps keep a diameter-sized radius once y is scaled by the height.
    return 1.0f / ratio;
}

}  // namespace

Mesh BuildPrimitiveMesh(PrimitiveShape shape, float capsuleHeightOverDiameter) {
    Mesh mesh;
    switch (shape) {
        case PrimitiveShape::Box: BuildBox(mesh); break;
        case PrimitiveShape::Plane: BuildPlane(mesh); break;
        case PrimitiveShape::Cylinder: BuildCylinder(mesh); break;
        case PrimitiveShape::Cone: BuildCone(mesh); break;
        case PrimitiveShape::Sphere: BuildRoundShape(mesh, 1.0f, 0.0f); break;
        case PrimitiveShape::Capsule: {
            float capY = CapScaleForRatio(capsuleHeightOverDiameter);
            BuildRoundShape(mesh, capY, 0.5f - 0.5f * capY);
            break;
        }
    }
    OrientTrianglesToNormals(mesh);
    return mesh;
}

float CapsuleCapScale(Vec3 size) {
    const float diameter = std::max(size.x, 1e-4f);
    const float ratio = size.y / diameter;
    if (!std::isfinite(ratio)) return 1.0f;
    // Twentieths, as proportions finer than that do not show.
    const long twentieths = std::lround(Clamp(ratio, 1.0f, 20.0f) * 20.0f);
    return CapScaleForRatio(static_cast<float>(twentieths) / 20.0f);
}

StretchableCapsule BuildStretchableCapsule() {
    StretchableCapsule capsule;
    BuildRoundShape(capsule.mesh, 1.0f, 0.0f, true, &capsule.sides);
    // The winding is settled on a stretched copy: at cap scale 1 the band between the halves has no area.
    Mesh stretched;
    BuildRoundShape(stretched, 0.5f, 0.25f);
    OrientTrianglesToNormals(stretched);
    capsule.mesh.indices = std::move(stretched.indices);
    return capsule;
}

MeshVertex StretchCapsuleVertex(const MeshVertex& v, float side, float capScale) {
    MeshVertex out = v;
    out.position.y = side * (0.5f - 0.5f * capScale) + v.position.y * capScale;
    out.normal = Vec3{v.normal.x, v.normal.y / capScale, v.normal.z}.Normalized();
    return out;
}

}  // namespace platform
