/*
 * Checks the meshes built for the primitive shapes against what drawing needs: whole triangles,
 * indices in range, unit normals, a size of one unit and faces wound outwards. The parameterised
 * tests build the mesh anew for each shape in the instantiation list, so a new shape is covered
 * once it is added there. The capsule has tests of its own because its vertices also depend on a
 * height-to-width ratio.
 */
#include "platform/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveShape> {};

TEST_P(PrimitiveMeshTest, SpansTheUnitBoxWithUnitNormals) {
    Mesh mesh = BuildPrimitiveMesh(GetParam());
    ASSERT_FALSE(mesh.Empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& v : mesh.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(lo.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hi.x, 0.5f, 1e-4f);
    EXPECT_NEAR(lo.z, -0.5f, 1e-4f);
    EXPECT_NEAR(hi.z, 0.5f, 1e-4f);
    // A plane is flat and lies at height 0 exactly, so it has no half-unit extent in y.
    if (GetParam() == PrimitiveShape::Plane) {
        EXPECT_EQ(lo.y, 0);
        EXPECT_EQ(hi.y, 0);
    } else {
        EXPECT_NEAR(lo.y, -0.5f, 1e-4f);
        EXPECT_NEAR(hi.y, 0.5f, 1e-4f);
    }
    for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
}

// Front faces wind counter-clockwise about their outward normals, which point away from the centre.
TEST_P(PrimitiveMeshTest, FacesPointOutwards) {
    Mesh mesh = BuildPrimitiveMesh(GetParam());
    int checked = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
        // The cross product points along the normal that the winding gives, and its length is
        // twice the triangle's area.
        Vec3 face = Cross(b.position - a.position, c.position - a.position);
        if (face.Magnitude() < 1e-7f) continue;  // pole slivers
        Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
        // A plane runs through the centre, so the direction from the centre says nothing about its
        // front.
        if (GetParam() != PrimitiveShape::Plane) {
            EXPECT_GE(Dot(face, centroid), 0) << "triangle " << t / 3;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                                           PrimitiveShape::Capsule, PrimitiveShape::Plane));

// Scaled by (d, h, d), the capsule's caps must stay round: half-spheres of radius d/2 at both ends.
TEST(PrimitiveMeshCapsuleTest, CapsStayRoundWhenScaledToTheRatio) {
    const float ratio = 3.0f;
    Mesh mesh = BuildPrimitiveMesh(PrimitiveShape::Capsule, ratio);
    const float d = 1.0f, h = ratio;
    for (const auto& v : mesh.vertices) {
        Vec3 p{v.position.x * d, v.position.y * h, v.position.z * d};
        // With h = 3 and d = 1 the cap centres sit at y = 1 and -1, half a unit inside the ends at
        // 1.5.
        float capCentre = h * 0.5f - d * 0.5f;
        if (std::fabs(p.y) > capCentre + 1e-4f) {
            Vec3 centre{0, p.y > 0 ? capCentre : -capCentre, 0};
            EXPECT_NEAR(Distance(p, centre), d * 0.5f, 1e-3f);
        }
    }
}

TEST(PrimitiveMeshCapsuleTest, ShortCapsuleIsASphere) {
    // A ratio of 0.2 leaves no room for two caps of radius 0.5, so the capsule is expected to fall
    // back to a sphere.
    Mesh capsule = BuildPrimitiveMesh(PrimitiveShape::Capsule, 0.2f);
    for (const auto& v : capsule.vertices) EXPECT_NEAR(v.position.Magnitude(), 0.5f, 1e-3f);
}

}  // namespace
