/*
 * Checks the geometry of the primitive shapes: their extent, normals, winding and, for capsules,
 * round caps at any length. Shapes are built within a unit box and sized by scaling later, so a
 * plain capsule mesh must know its height-to-width ratio when it is built. The stretchable capsule
 * instead adapts one mesh through StretchCapsuleVertex, and is compared vertex by vertex with a
 * capsule built for each ratio. The parameterised tests run once for each shape in the list that
 * instantiates them.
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
    // Starts inside out, so the first vertex sets both bounds.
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
        // The cross product's direction follows the winding and its length is twice the triangle's
        // area, so a collapsed triangle has no usable direction.
        Vec3 face = Cross(b.position - a.position, c.position - a.position);
        if (face.Magnitude() < 1e-7f) continue;  // pole slivers
        Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
        // The plane passes through the origin and has no inside, so pointing away from the centre
        // means nothing for it.
        if (GetParam() != PrimitiveShape::Plane) {
            EXPECT_GE(Dot(face, centroid), 0) << "triangle " << t / 3;
        }
        ++checked;
    }
    // Guards against a pass in which each triangle was skipped as a sliver.
    EXPECT_GT(checked, 0);
}

// A new shape gets the two checks above once it is added to this list.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                                           PrimitiveShape::Capsule, PrimitiveShape::Plane, PrimitiveShape::Cone));

// A cone narrows linearly to a point at the top, and its side normals stand square to the slope so it shades as
// a smooth cone; the base is a flat disc facing down.
TEST(PrimitiveMeshConeTest, NarrowsToAPointWithNormalsSquareToTheSlope) {
    Mesh mesh = BuildPrimitiveMesh(PrimitiveShape::Cone);
    int sides = 0, base = 0;
    for (const auto& v : mesh.vertices) {
        const float radius = std::hypot(v.position.x, v.position.z);
        // A normal straight down marks the base disc; side normals lean upwards, so the two cannot
        // be confused.
        if (v.normal.y < -0.99f) {
            EXPECT_NEAR(v.position.y, -0.5f, 1e-6f);
            EXPECT_LE(radius, 0.5f + 1e-5f);
            ++base;
            continue;
        }
        // The radius falls from 0.5 at y = -0.5 to 0 at y = 0.5.
        ASSERT_NEAR(radius, 0.5f * (0.5f - v.position.y), 1e-5f) << "y " << v.position.y;
        // Along the side, from this vertex's slice at the base up to the point.
        const float a = std::atan2(v.normal.z, v.normal.x);
        const Vec3 slope = Vec3{0, 0.5f, 0} - Vec3{std::cos(a) * 0.5f, -0.5f, std::sin(a) * 0.5f};
        EXPECT_NEAR(Dot(v.normal, slope.Normalized()), 0, 1e-5f);
        // The side rises 1 over a run of 0.5, so the exact value is 0.5 / sqrt(1.25), about 0.447.
        EXPECT_GT(v.normal.y, 0.4f) << "the side leans up";
        ++sides;
    }
    EXPECT_GT(sides, 16);
    EXPECT_GT(base, 16);
}

// Scaled by (d, h, d), the capsule's caps must stay round: half-spheres of radius d/2 at both ends.
TEST(PrimitiveMeshCapsuleTest, CapsStayRoundWhenScaledToTheRatio) {
    const float ratio = 3.0f;
    Mesh mesh = BuildPrimitiveMesh(PrimitiveShape::Capsule, ratio);
    const float d = 1.0f, h = ratio;
    for (const auto& v : mesh.vertices) {
        Vec3 p{v.position.x * d, v.position.y * h, v.position.z * d};
        // At ratio 3 this is 1.5 - 0.5 = 1; vertices beyond it belong to a cap and must lie 0.5
        // from its centre.
        float capCentre = h * 0.5f - d * 0.5f;
        if (std::fabs(p.y) > capCentre + 1e-4f) {
            Vec3 centre{0, p.y > 0 ? capCentre : -capCentre, 0};
            EXPECT_NEAR(Distance(p, centre), d * 0.5f, 1e-3f);
        }
    }
}

TEST(PrimitiveMeshCapsuleTest, ShortCapsuleIsASphere) {
    // A ratio below 1 is treated as 1, since the caps alone already fill the height.
    Mesh capsule = BuildPrimitiveMesh(PrimitiveShape::Capsule, 0.2f);
    for (const auto& v : capsule.vertices) EXPECT_NEAR(v.position.Magnitude(), 0.5f, 1e-3f);
}

// The one capsule mesh the renderer keeps, stretched by the vertex shader's formula, is the capsule of each ratio.
TEST(PrimitiveMeshCapsuleTest, StretchedCapsuleMatchesTheCapsuleOfEachRatio) {
    const StretchableCapsule stretchable = BuildStretchableCapsule();
    ASSERT_EQ(stretchable.sides.size(), stretchable.mesh.vertices.size());
    for (float side : stretchable.sides) EXPECT_TRUE(side == -1.0f || side == 1.0f) << side;
    for (float ratio : {1.05f, 1.5f, 2.0f, 3.35f, 8.0f, 20.0f}) {
        const Mesh expected = BuildPrimitiveMesh(PrimitiveShape::Capsule, ratio);
        // Equal counts are needed before vertices can be paired by index below.
        ASSERT_EQ(expected.vertices.size(), stretchable.mesh.vertices.size()) << ratio;
        EXPECT_EQ(expected.indices, stretchable.mesh.indices) << "the same triangles, wound the same, at " << ratio;
        const float capScale = 1.0f / ratio;
        for (size_t i = 0; i < expected.vertices.size(); ++i) {
            const MeshVertex v = StretchCapsuleVertex(stretchable.mesh.vertices[i], stretchable.sides[i], capScale);
            const MeshVertex& e = expected.vertices[i];
            ASSERT_NEAR(Distance(v.position, e.position), 0, 1e-5f) << "vertex " << i << " at ratio " << ratio;
            ASSERT_NEAR(Distance(v.normal, e.normal), 0, 1e-5f) << "normal " << i << " at ratio " << ratio;
            EXPECT_EQ(v.uv, e.uv);
        }
    }
}

TEST(PrimitiveMeshCapsuleTest, CapScaleIsTheRoundedDiameterOverHeight) {
    struct Case {
        Vec3 size;
        float capScale;
    };
    // 0.8 / 0.35 is about 2.29 and rounds to 2.3. A ratio of 500 is held at 20, as is a zero
    // width, while a NaN or infinite height falls back to 1.
    for (const Case& c : {Case{{1, 2, 1}, 0.5f}, Case{{0.35f, 0.8f, 0.3f}, 1.0f / 2.3f}, Case{{2, 1, 2}, 1.0f},
                          Case{{0.01f, 5, 0.01f}, 1.0f / 20.0f}, Case{{0, 1, 0}, 1.0f / 20.0f}, Case{{1, NAN, 1}, 1.0f},
                          Case{{1, INFINITY, 1}, 1.0f}})
        EXPECT_NEAR(CapsuleCapScale(c.size), c.capScale, 1e-6f) << c.size.x << " x " << c.size.y;
}

}  // namespace
