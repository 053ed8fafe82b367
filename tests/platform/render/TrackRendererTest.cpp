/*
 * Checks the meshes a track renderer builds along a spline: a road ribbon, its edges and the
 * stripes on them. The fixture puts a straight spline of 100 units along z and a renderer on the
 * same object, and the renderer finds that spline without being told. Tests change the spline, the
 * pose or the materials and then ask for a mesh, which is brought up to date on request; its
 * revision tells whether it was rebuilt.
 */
#include "platform/render/TrackRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/spline/SplinePath.h"

using namespace platform;

namespace {

class TrackRendererTest : public ::testing::Test {
protected:
    TrackRendererTest() : scene(world.CreateScene("Test")), track(scene.CreateRoot("Track")) {
        spline = &track.AddComponent<SplinePath>();
        spline->SetPoints({SplinePoint::At({0, 0, 0}), SplinePoint::At({0, 0, 50}), SplinePoint::At({0, 0, 100})});
        renderer = &track.AddComponent<TrackRenderer>();
    }
    World world;
    Scene& scene;
    SceneObject& track;
    SplinePath* spline = nullptr;
    TrackRenderer* renderer = nullptr;
};

TEST_F(TrackRendererTest, RibbonIsAsWideAsTheTrackAndAsLongAsTheSpline) {
    renderer->SetWidth(8);
    const Mesh& road = renderer->RoadMesh();
    ASSERT_FALSE(road.Empty());
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const auto& v : road.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minZ = std::min(minZ, v.position.z);
        maxZ = std::max(maxZ, v.position.z);
        EXPECT_GT(v.position.y, 0) << "lifted off the curve so it does not fight the ground";
        EXPECT_NEAR(v.normal.y, 1, 1e-4);
    }
    // A width of 8 reaches 4 to each side of the curve at x = 0.
    EXPECT_NEAR(minX, -4, 1e-3);
    EXPECT_NEAR(maxX, 4, 1e-3);
    EXPECT_NEAR(minZ, 0, 1e-3);
    EXPECT_NEAR(maxZ, 100, 1e-3);
    for (size_t t = 0; t < road.indices.size(); t += 3) {
        Vec3 a = road.vertices[road.indices[t]].position, b = road.vertices[road.indices[t + 1]].position,
             c = road.vertices[road.indices[t + 2]].position;
        EXPECT_GT(Cross(b - a, c - a).y, 0) << "faces up";
    }
}

TEST_F(TrackRendererTest, RebuildsWhenThePointsOrThePoseChange) {
    uint64_t first = renderer->RoadMesh().revision;
    EXPECT_EQ(renderer->RoadMesh().revision, first) << "unchanged: no rebuild";
    spline->SetPoint(2, SplinePoint::At({0, 0, 200}));
    uint64_t second = renderer->RoadMesh().revision;
    EXPECT_NE(second, first);
    float maxZ = 0;
    for (const auto& v : renderer->RoadMesh().vertices) maxZ = std::max(maxZ, v.position.z);
    EXPECT_NEAR(maxZ, 200, 1e-2);
    // Moves the object, not the points; the vertices must follow, so the mesh is in world space.
    // At x = 10 with less than 5 to each side, they all lie beyond 5.
    track.SetPosition({10, 0, 0});
    EXPECT_NE(renderer->RoadMesh().revision, second);
    for (const auto& v : renderer->RoadMesh().vertices) EXPECT_GT(v.position.x, 5);
}

TEST_F(TrackRendererTest, StripesAlternateWhenAStripeMaterialIsSet) {
    EXPECT_TRUE(renderer->EdgeStripeMesh().Empty()) << "without a stripe material every kerb segment is plain";
    EXPECT_FALSE(renderer->EdgeMesh().Empty());
    auto& stripe = world.Assets().Create<Material>("Stripe");
    // Null road and kerb materials are enough here, as the stripe material is what makes the
    // segments alternate.
    renderer->SetMaterials(nullptr, nullptr, &stripe);
    EXPECT_FALSE(renderer->EdgeStripeMesh().Empty());
    EXPECT_FALSE(renderer->EdgeMesh().Empty());
}

TEST_F(TrackRendererTest, WithoutAUsableSplineThereIsNothingToDraw) {
    World w;
    Scene& s = w.CreateScene("S");
    auto& lonely = s.CreateRoot("Lonely").AddComponent<TrackRenderer>();
    EXPECT_TRUE(lonely.RoadMesh().Empty());
    auto& onePoint = s.CreateRoot("Dot");
    // A single point has no length to lay a ribbon along.
    onePoint.AddComponent<SplinePath>().SetPoints({SplinePoint::At({1, 2, 3})});
    EXPECT_TRUE(onePoint.AddComponent<TrackRenderer>().RoadMesh().Empty());
}

TEST_F(TrackRendererTest, UsesAnotherObjectsSplineWhenGiven) {
    SceneObject& other = scene.CreateRoot("Other");
    auto& r = other.AddComponent<TrackRenderer>();
    // The spline belongs to the track object, so this renderer finds none of its own until it is
    // given one.
    EXPECT_EQ(r.Spline(), nullptr);
    r.SetSpline(spline);
    EXPECT_EQ(r.Spline(), spline);
    EXPECT_FALSE(r.RoadMesh().Empty());
}

}  // namespace
