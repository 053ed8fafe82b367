/*
 * Checks how a draw list becomes instanced batches: which items share a batch, in what order
 * batches and instances come out, and what each instance carries. Most tests place renderers
 * through Stage, whose Batch() collects the world into a draw list and builds the batcher from it,
 * so a change to the world shows after the next Batch(). A batch names a run of instances by its
 * first index and count, and the tests use these to look up instance data. The world-space test
 * skips the scene and fills a draw list by hand.
 */
#include "platform/render/DrawBatcher.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderScene.h"

using namespace platform;

namespace {

/// A scene seen by a camera at the origin looking along +z, with renderers placed in front of it.
struct Stage {
    Stage() : scene(world.CreateScene("Test")) { scene.CreateRoot("Camera").AddComponent<Camera>(); }
    // An empty texture name leaves the main texture unset. Tests hold several of these references
    // at once, so creating another material must leave the earlier ones in place.
    Material& NewMaterial(const std::string& name, Color color, const std::string& texture = "") {
        auto& m = world.Assets().Create<Material>(name);
        m.SetMainColor(color);
        if (!texture.empty()) m.SetTexture(Material::kMainTexture, texture);
        return m;
    }
    MeshRenderer& Add(Vec3 position, Material* material, PrimitiveShape shape = PrimitiveShape::Box,
                      Vec3 size = Vec3::One()) {
        SceneObject& o = scene.CreateRoot("Thing");
        o.SetLocalPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetShape(shape);
        r.SetSize(size);
        r.SetSharedMaterial(material);
        return r;
    }
    // The list and the batcher are members reused from call to call, so a second call acts as the
    // next frame of the same renderer. The returned reference is to that member, and a later build
    // changes what it shows.
    const DrawBatcher& Batch() {
        CollectRenderScene(world, 9.0f / 16.0f, list);
        batcher.Build(list);
        return batcher;
    }

    // Must stay declared above `scene`, which the constructor binds to a scene made by this world.
    World world;
    Scene& scene;
    DrawList list;
    DrawBatcher batcher;
};

class DrawBatcherTest : public ::testing::Test, protected Stage {};

// However many objects there are, the draw calls follow the kinds of mesh, texture and blending among them.
TEST_F(DrawBatcherTest, BatchesFollowTheKindsOfMeshAndMaterialNotTheNumberOfObjects) {
    struct Case {
        int copies;
    };
    for (const Case c : {Case{1}, Case{7}, Case{120}}) {
        // A new stage for each case, so the renderers of the smaller case are not counted again in
        // the larger one.
        Stage fixture;
        Material& red = fixture.NewMaterial("Red", {1, 0, 0, 1});
        Material& blue = fixture.NewMaterial("Blue", {0, 0, 1, 1});
        Material& grass = fixture.NewMaterial("Grass", {1, 1, 1, 1}, "grass");
        Material& glass = fixture.NewMaterial("Glass", {1, 1, 1, 0.5f});
        for (int i = 0; i < c.copies; ++i) {
            // Rows of ten, each row one unit further away: i = 119 gives x = 4 and z = 41. The
            // integer division is intended.
            const float x = static_cast<float>(i % 10) - 5.0f, z = 30.0f + static_cast<float>(i / 10);
            // With a single copy i is just 0, so there is a blue box and no red one; the count of
            // five batches holds either way.
            fixture.Add({x, 0, z}, i % 2 ? &red : &blue);            // boxes of two colours
            fixture.Add({x, 1, z}, &red, PrimitiveShape::Sphere);    // spheres
            fixture.Add({x, 2, z}, &grass);                          // textured boxes
            fixture.Add({x, 3, z}, &glass, PrimitiveShape::Sphere);  // translucent spheres
            // Heights run from 1 to 5 at the same width. They can share a batch because the length
            // travels in the instance's cap scale, not in the mesh.
            fixture.Add({x, 4, z}, &blue, PrimitiveShape::Capsule, {1, 1 + static_cast<float>(i % 5), 1});
        }
        const DrawBatcher& b = fixture.Batch();
        ASSERT_EQ(fixture.list.items.size(), static_cast<size_t>(5 * c.copies)) << "nothing is culled";
        EXPECT_EQ(b.Batches().size(), 5u) << c.copies
                                          << " copies of each: boxes of both colours, spheres, "
                                             "textured boxes, translucent spheres, capsules of any length";
        EXPECT_EQ(b.Instances().size(), fixture.list.items.size());
        size_t covered = 0;
        for (const DrawBatch& batch : b.Batches()) {
            // The running sum proves that the ranges leave no gap and do not overlap. With 7
            // copies each of the five batches holds 7 instances, so they start at 0, 7, 14, 21 and
            // 28, and the sum ends at 35.
            EXPECT_EQ(batch.firstInstance, covered) << "batches take the instances in turn";
            covered += batch.instanceCount;
        }
        EXPECT_EQ(covered, b.Instances().size());
    }
}

TEST_F(DrawBatcherTest, TextureTilingAndTranslucencySplitBatchesButColourDoesNot) {
    // A and B differ in colour alone, so they are the pair that must merge.
    Material& a = NewMaterial("A", {1, 0, 0, 1}, "grass");
    Material& b = NewMaterial("B", {0, 1, 0, 1}, "grass");
    Material& tiled = NewMaterial("Tiled", {1, 1, 1, 1}, "grass");
    tiled.SetTextureTiling({4, 4});
    Material& otherTexture = NewMaterial("Road", {1, 1, 1, 1}, "road");
    Material& faded = NewMaterial("Faded", {1, 0, 0, 0.4f}, "grass");
    for (Material* m : {&a, &b, &tiled, &otherTexture, &faded}) Add({0, 0, 10}, m);
    const DrawBatcher& batched = Batch();
    ASSERT_EQ(batched.Batches().size(), 4u);
    // A set would hide two batches with the same description, so the check for exactly four
    // batches above has to come first. It also frees the test from batch order, which equal depths
    // leave open.
    std::set<std::string> kinds;
    for (const DrawBatch& batch : batched.Batches())
        kinds.insert(std::string(batch.texture) + (batch.translucent ? " blended" : "") + " x" +
                     std::to_string(static_cast<int>(batch.textureTiling.x)) + " n" +
                     std::to_string(batch.instanceCount));
    EXPECT_EQ(kinds, (std::set<std::string>{"grass x1 n2", "grass x4 n1", "road x1 n1", "grass blended x1 n1"}));
}

TEST_F(DrawBatcherTest, InstancesCarryEachItemsPoseColourAndNormals) {
    Material& paint = NewMaterial("Paint", {0.2f, 0.4f, 0.6f, 1});
    Material& other = NewMaterial("Other", {0.9f, 0.1f, 0.1f, 1});
    MeshRenderer& stretched = Add({1, 2, 12}, &paint, PrimitiveShape::Box, {4, 1, 1});
    Add({-1, 0, 11}, &other);
    const DrawBatcher& b = Batch();
    ASSERT_EQ(b.Batches().size(), 1u);
    ASSERT_EQ(b.Instances().size(), 2u);
    // Looked up by colour and not by index, because the other box is nearer, at z = 11, and may
    // come first.
    const DrawInstance* found = nullptr;
    for (const DrawInstance& instance : b.Instances())
        if (instance.color == paint.MainColor()) found = &instance;
    ASSERT_NE(found, nullptr);
    Matrix4 model;
    model.m = found->model;
    // The unit box's corner is scaled by (4, 1, 1) to (2, 0.5, 0.5), then moved by (1, 2, 12) to
    // (3, 2.5, 12.5).
    const Vec3 corner = model.TransformPoint({0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(corner.x, 3, 1e-5);
    EXPECT_NEAR(corner.y, 2.5f, 1e-5);
    EXPECT_NEAR(corner.z, 12.5f, 1e-5);
    // Normals take the inverse transpose: stretched 4 times along x, their x shrinks 4 times.
    const auto& n = found->normalMatrix;
    // Indices 0, 4 and 8 are the diagonal of a 3x3 matrix whether it is stored by rows or by
    // columns.
    EXPECT_NEAR(n[0], 0.25f, 1e-5);
    EXPECT_NEAR(n[4], 1.0f, 1e-5);
    EXPECT_NEAR(n[8], 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(found->capsuleCapScale, 1.0f);
    EXPECT_EQ(stretched.Size(), (Vec3{4, 1, 1}));
}

TEST_F(DrawBatcherTest, OpaqueGoesFirstNearToFarAndTranslucentLastFarToNear) {
    Material& solid = NewMaterial("Solid", {1, 1, 1, 1});
    Material& smoke = NewMaterial("Smoke", {1, 1, 1, 0.3f});
    Material& dust = NewMaterial("Dust", {0.8f, 0.7f, 0.5f, 0.5f});
    // Added out of depth order on purpose, so that insertion order cannot pass for sorting.
    Add({0, 0, 30}, &solid);
    Add({0, 0, 10}, &solid);
    Add({0, 0, 20}, &solid, PrimitiveShape::Sphere);
    Add({0, 0, 12}, &smoke, PrimitiveShape::Sphere);
    Add({0, 0, 40}, &smoke, PrimitiveShape::Sphere);
    Add({0, 0, 25}, &dust, PrimitiveShape::Plane);
    const DrawBatcher& b = Batch();
    ASSERT_EQ(b.Batches().size(), 4u);
    // Element 14 holds the z of the translation, which is the item's depth here since the camera
    // sits at the origin.
    auto z = [&b](uint32_t instance) { return b.Instances()[instance].model[14]; };
    // Opaque: the boxes' batch holds the nearest item, so it goes before the sphere's.
    EXPECT_FALSE(b.Batches()[0].translucent);
    EXPECT_EQ(b.Batches()[0].shape, PrimitiveShape::Box);
    EXPECT_FLOAT_EQ(z(b.Batches()[0].firstInstance), 10);
    // The box at 30 comes before the sphere at 20: a batch is placed by its leading item and stays
    // whole.
    EXPECT_FLOAT_EQ(z(b.Batches()[0].firstInstance + 1), 30);
    EXPECT_EQ(b.Batches()[1].shape, PrimitiveShape::Sphere);
    EXPECT_FALSE(b.Batches()[1].translucent);
    // Translucent: the smoke's batch holds the farthest item, so it goes first, its own items far to near.
    EXPECT_TRUE(b.Batches()[2].translucent);
    EXPECT_EQ(b.Batches()[2].shape, PrimitiveShape::Sphere);
    EXPECT_FLOAT_EQ(z(b.Batches()[2].firstInstance), 40);
    EXPECT_FLOAT_EQ(z(b.Batches()[2].firstInstance + 1), 12);
    // The plane at 25 lies between the smoke's 40 and 12, yet it follows both, because its
    // farthest item is nearer than the smoke's.
    EXPECT_TRUE(b.Batches()[3].translucent);
    EXPECT_EQ(b.Batches()[3].shape, PrimitiveShape::Plane);
}

TEST_F(DrawBatcherTest, ClosedShapesCullBackFacesAndCapsulesOfAnyLengthShareOneMesh) {
    Material& m = NewMaterial("M", {1, 1, 1, 1});
    struct Case {
        PrimitiveShape shape;
        Vec3 size;
        // False for the plane, an open sheet that has to be visible from both sides.
        bool culls;
        // Width over height for a capsule, held at 1 when it is shorter than wide: 0.5 / 2 = 0.25.
        // Other shapes carry 1.
        float capScale;
    };
    const Case cases[] = {
        {PrimitiveShape::Box, {1, 1, 1}, true, 1.0f},
        {PrimitiveShape::Plane, {5, 1, 5}, false, 1.0f},
        {PrimitiveShape::Cylinder, {1, 2, 1}, true, 1.0f},
        {PrimitiveShape::Capsule, {0.5f, 2, 0.5f}, true, 0.25f},
        {PrimitiveShape::Capsule, {1, 1.5f, 1}, true, 1.0f / 1.5f},
        {PrimitiveShape::Capsule, {1, 0.5f, 1}, true, 1.0f},  // shorter than wide: a sphere
    };
    for (const Case& c : cases) Add({0, 0, 10}, &m, c.shape, c.size);
    const DrawBatcher& b = Batch();
    ASSERT_EQ(b.Batches().size(), 4u);
    for (const DrawBatch& batch : b.Batches()) {
        // Visits each row of the batch's shape, so all three capsule rows must agree with the one
        // capsule batch.
        for (const Case& c : cases)
            if (c.shape == batch.shape) {
                EXPECT_EQ(batch.cullBackFaces, c.culls) << static_cast<int>(c.shape);
            }
        if (batch.shape != PrimitiveShape::Capsule) continue;
        ASSERT_EQ(batch.instanceCount, 3u);
        // Both multisets iterate in ascending order, so they can be compared pairwise whatever
        // order the instances came in. Equal sizes are asserted first to keep `e` from running
        // past the end.
        std::multiset<float> scales, expected{0.25f, 1.0f / 1.5f, 1.0f};
        for (uint32_t i = 0; i < batch.instanceCount; ++i)
            scales.insert(b.Instances()[batch.firstInstance + i].capsuleCapScale);
        ASSERT_EQ(scales.size(), expected.size());
        auto e = expected.begin();
        for (float s : scales) EXPECT_NEAR(s, *e++, 1e-6f);
    }
}

TEST_F(DrawBatcherTest, WorldSpaceMeshesDrawWhereTheyAreWithoutCulling) {
    Mesh road = BuildPrimitiveMesh(PrimitiveShape::Plane);
    // The vertices become world coordinates: the unit plane grows to 4 by 4 and its centre moves
    // to z = 10. That is why the instance must carry no further transform.
    for (auto& v : road.vertices) v.position = v.position * 4.0f + Vec3{0, 0, 10};
    DrawList fixed;
    fixed.hasCamera = true;
    DrawItem& item = fixed.items.emplace_back();
    item.mesh = &road;
    item.color = {0.3f, 0.3f, 0.3f, 1};
    item.boundsCenter = {0, 0, 10};
    batcher.Build(fixed);
    ASSERT_EQ(batcher.Batches().size(), 1u);
    // The batch points at the caller's mesh and not at a copy, so the mesh has to outlive the use
    // of the batch.
    EXPECT_EQ(batcher.Batches()[0].mesh, &road);
    EXPECT_FALSE(batcher.Batches()[0].cullBackFaces);
    ASSERT_EQ(batcher.Instances().size(), 1u);
    EXPECT_EQ(batcher.Instances()[0].model, Matrix4{}.m);
    EXPECT_EQ(batcher.Instances()[0].normalMatrix, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    // A second build over a changed list replaces the first.
    fixed.items.clear();
    batcher.Build(fixed);
    EXPECT_TRUE(batcher.Batches().empty());
    EXPECT_TRUE(batcher.Instances().empty());
}

}  // namespace

TEST_F(DrawBatcherTest, AFrameWithMoreKindsThanAnyBeforeItKeepsTheBatchStorage) {
    // One kind at first, then as many as a frame is expected to hold: the batches stay where they were, so a frame
    // that shows a new kind (a shadow coming into view) does not allocate.
    Add({0, 0, 5}, &NewMaterial("first", {1, 0, 0, 1}, "kind0"));
    ASSERT_EQ(Batch().Batches().size(), 1u);
    const DrawBatch* storage = batcher.Batches().data();
    // Starts at 1 because "kind0" is already in the scene; the total is then exactly the reserved
    // count. Each material has its own texture, which forces one batch apiece.
    for (size_t k = 1; k < DrawBatcher::kReservedBatches; ++k)
        Add({0, 0, 5 + static_cast<float>(k)},
            &NewMaterial("m" + std::to_string(k), {1, 1, 1, 1}, "kind" + std::to_string(k)));
    EXPECT_EQ(Batch().Batches().size(), DrawBatcher::kReservedBatches);
    EXPECT_EQ(batcher.Batches().data(), storage);
}
