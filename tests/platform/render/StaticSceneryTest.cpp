/*
 * Checks that still scenery is merged into shared meshes, called chunks here, without changing
 * what is seen. The fixture keeps one StaticScenery across collects: the first collect merges the
 * parts if Build was not called before, and later ones compare the parts with what was merged.
 * Merged geometry shows up as items with a mesh and without a part as their source, while a part
 * drawn on its own has an item whose source is its renderer. Parts and their components must
 * therefore be set up before the first collect or Build. Several tests compare the result with a
 * plain collect that takes no StaticScenery.
 */
#include "platform/render/StaticScenery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderScene.h"

using namespace platform;

namespace {

class StaticSceneryTest : public ::testing::Test {
protected:
    // The two materials are told apart by colour alone. Neither has a texture, so parts using
    // either can share one mesh, with the colour kept per vertex.
    StaticSceneryTest()
        : scene(world.CreateScene("Test")),
          leaves(world.Assets().Create<Material>("Leaves")),
          bark(world.Assets().Create<Material>("Bark")) {
        SceneObject& eye = scene.CreateRoot("Camera");
        eye.SetPosition({0, 2, -10});
        eye.AddComponent<Camera>();
        scenery = &scene.CreateRoot("Scenery");
        leaves.SetMainColor({0.2f, 0.6f, 0.2f, 1});
        bark.SetMainColor({0.4f, 0.3f, 0.2f, 1});
    }
    // A null material means leaves and a null parent means the scenery root. That root stays at
    // the origin, so for parts placed directly under it the local position is also the world
    // position.
    MeshRenderer& Part(const char* name, Vec3 position, PrimitiveShape shape = PrimitiveShape::Sphere,
                       Material* material = nullptr, SceneObject* parent = nullptr) {
        SceneObject& o = (parent ? parent : scenery)->CreateChild(name);
        o.SetLocalPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetShape(shape);
        r.SetSharedMaterial(material ? material : &leaves);
        return r;
    }
    // Not const, because collecting may build the chunks in statics or mark them broken. That
    // state carries over to the next call, which the tests on moving and disabling parts depend
    // on.
    [[nodiscard]] DrawList Collect() {
        DrawList list;
        CollectRenderScene(world, 9.0f / 16.0f, list, statics);
        return list;
    }
    // Returns a pointer into the list, so the list must outlive it; do not pass a temporary. Null
    // means the part is not drawn on its own: it is merged, culled or disabled.
    [[nodiscard]] static const DrawItem* ItemOf(const DrawList& list, const MeshRenderer& r) {
        for (const DrawItem& item : list.items)
            if (item.source == &r) return &item;
        return nullptr;
    }
    // Primitive shapes are drawn without a mesh in their item, so in these scenes an item with a
    // mesh is merged geometry.
    [[nodiscard]] static size_t MergedItems(const DrawList& list) {
        return static_cast<size_t>(
            std::count_if(list.items.begin(), list.items.end(), [](const DrawItem& i) { return i.mesh != nullptr; }));
    }

    World world;
    Scene& scene;
    Material& leaves;
    Material& bark;
    SceneObject* scenery = nullptr;
    StaticScenery statics;
};

TEST_F(StaticSceneryTest, WhatCouldMoveIsNeverMerged) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& object, SceneObject& parent)> add;
    };
    // A case adds one component either to the moving object or to its parent. The cases on the
    // parent show that the check looks up the hierarchy and not just at the object itself.
    const Case cases[] = {
        {"a rigidbody on the object", [](SceneObject& o, SceneObject&) { o.AddComponent<Rigidbody>(); }},
        {"an animator above the object", [](SceneObject&, SceneObject& p) { p.AddComponent<Animator>(); }},
        {"any other component beside it", [](SceneObject& o, SceneObject&) { o.AddComponent<Camera>(); }},
        {"a blob shadow beside it", [](SceneObject& o, SceneObject&) { o.AddComponent<BlobShadow>(); }},
        {"a blob shadow above it", [](SceneObject&, SceneObject& p) { p.AddComponent<BlobShadow>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case in a scene of its own.
        World caseWorld;
        Scene& caseScene = caseWorld.CreateScene("Case");
        SceneObject& eye = caseScene.CreateRoot("Camera");
        eye.SetPosition({0, 2, -10});
        eye.AddComponent<Camera>();
        SceneObject& root = caseScene.CreateRoot("Scenery");
        SceneObject& parent = root.CreateChild(c.what);
        SceneObject& movingObject = parent.CreateChild("Moving");
        movingObject.SetLocalPosition({0, 0, 10});
        auto& moving = movingObject.AddComponent<MeshRenderer>();
        // The still object hangs from the root, not from the parent, so a component added to the
        // parent cannot affect it. It is the control that shows merging does take place in the
        // same scene.
        SceneObject& stillObject = root.CreateChild("Still");
        stillObject.SetLocalPosition({1, 0, 10});
        auto& still = stillObject.AddComponent<MeshRenderer>();
        // The component goes on before Build, as it has to be there when the parts are chosen.
        c.add(movingObject, parent);
        StaticScenery caseStatics;
        caseStatics.Build(caseWorld);
        EXPECT_FALSE(caseStatics.Holds(moving));
        EXPECT_FALSE(StaticScenery::IsStaticObject(movingObject));
        EXPECT_TRUE(caseStatics.Holds(still));
        EXPECT_TRUE(StaticScenery::IsStaticObject(stillObject));
        DrawList list;
        CollectRenderScene(caseWorld, 9.0f / 16.0f, list, caseStatics);
        EXPECT_NE(ItemOf(list, moving), nullptr) << "drawn on its own";
        EXPECT_EQ(ItemOf(list, still), nullptr) << "drawn in its chunk";
        // One still part is enough to make a chunk.
        EXPECT_EQ(MergedItems(list), 1u);
    }
}

TEST_F(StaticSceneryTest, APartThatMovesAfterTheMergeBreaksItsChunkAndIsDrawnWhereItIs) {
    MeshRenderer& a = Part("A", {0, 0, 10});
    MeshRenderer& b = Part("B", {1, 0, 10});
    DrawList before = Collect();
    ASSERT_TRUE(statics.Holds(a));
    EXPECT_EQ(MergedItems(before), 1u);
    EXPECT_EQ(ItemOf(before, a), nullptr);

    // Nothing tells the scenery about the move; the next collect has to notice it by itself.
    a.Owner().SetLocalPosition({3, 0, 10});
    DrawList after = Collect();
    EXPECT_EQ(MergedItems(after), 0u) << "the chunk's old geometry is never drawn";
    const DrawItem* moved = ItemOf(after, a);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->boundsCenter, (Vec3{3, 0, 10}));
    EXPECT_NE(ItemOf(after, b), nullptr) << "its chunk-mate is drawn on its own too";
    // The part is back exactly where it was merged, yet the chunk must not return. Breaking is
    // permanent for a move, unlike for a disabled part.
    a.Owner().SetLocalPosition({0, 0, 10});
    EXPECT_EQ(MergedItems(Collect()), 0u) << "a broken chunk stays broken";
}

TEST_F(StaticSceneryTest, ADisabledPartLeavesItsChunkToItsOtherParts) {
    MeshRenderer& a = Part("A", {0, 0, 10});
    MeshRenderer& b = Part("B", {1, 0, 10});
    (void)Collect();
    // Disabling leaves the merged geometry valid, but a chunk cannot be drawn with a part missing.
    // The rest is drawn one by one until the part is enabled again.
    a.SetEnabled(false);
    DrawList list = Collect();
    EXPECT_EQ(MergedItems(list), 0u);
    EXPECT_EQ(ItemOf(list, a), nullptr);
    EXPECT_NE(ItemOf(list, b), nullptr);
    a.SetEnabled(true);
    EXPECT_EQ(MergedItems(Collect()), 1u) << "whole again, the chunk is drawn merged again";
}

TEST_F(StaticSceneryTest, MergedGeometryIsTheSumOfItsPartsInWorldSpace) {
    // Position, rotation and uniform scale on the parent, combined with sizes and a rotation on
    // the children, make sure that merging uses the full world transform and not just the local
    // one.
    SceneObject& tree = scenery->CreateChild("Tree");
    tree.SetLocalPosition({2, 0, 12});
    tree.SetLocalEulerAngles({0, 30, 0});
    tree.SetLocalScale({1.5f, 1.5f, 1.5f});
    MeshRenderer& trunk = Part("Trunk", {0, 1, 0}, PrimitiveShape::Cylinder, &bark, &tree);
    trunk.SetSize({0.5f, 2, 0.5f});
    MeshRenderer& crown = Part("Crown", {0, 3, 0}, PrimitiveShape::Sphere, &leaves, &tree);
    crown.SetSize({3, 2.5f, 2});
    crown.Owner().SetLocalEulerAngles({10, 0, 20});
    MeshRenderer& fan = Part("Fan", {-3, 0.6f, 14}, PrimitiveShape::Capsule, &bark);
    fan.SetSize({0.6f, 1.2f, 0.5f});
    MeshRenderer& box = Part("Sign", {4, 1, 9}, PrimitiveShape::Box, &leaves);
    box.SetSize({1, 0.5f, 0.1f});
    const MeshRenderer* parts[] = {&trunk, &crown, &fan, &box};

    // The items each part would be drawn as on its own.
    const DrawList alone = CollectRenderScene(world, 9.0f / 16.0f);
    statics.Build(world);
    ASSERT_EQ(statics.PartCount(), 4u);
    const Mesh* merged = statics.MeshOf(trunk);
    ASSERT_NE(merged, nullptr);
    size_t vertices = 0, triangles = 0;
    for (const MeshRenderer* part : parts) {
        SCOPED_TRACE(part->Owner().Name());
        EXPECT_EQ(statics.MeshOf(*part), merged) << "closed untextured parts share one mesh";
        const DrawItem* item = ItemOf(alone, *part);
        ASSERT_NE(item, nullptr);
        // A capsule's caps depend on its proportions, so its unit mesh has to be built for the
        // item's size. The other shapes use one unit mesh, whatever their size.
        const Mesh unit = part->Shape() == PrimitiveShape::Capsule
                              ? BuildPrimitiveMesh(PrimitiveShape::Capsule, 1.0f / CapsuleCapScale(item->size))
                              : BuildPrimitiveMesh(part->Shape());
        vertices += unit.vertices.size();
        triangles += unit.TriangleCount();
        // The nine entries are stored column by column, so the x of the result uses entries 0, 3
        // and 6. Normals need this matrix instead of the model matrix because uneven sizes would
        // tilt them off the surface.
        const std::array<float, 9> n = NormalMatrix(item->model);
        for (const MeshVertex& v : unit.vertices) {
            const Vec3 placed = item->model.TransformPoint(v.position);
            const Vec3 normal{n[0] * v.normal.x + n[3] * v.normal.y + n[6] * v.normal.z,
                              n[1] * v.normal.x + n[4] * v.normal.y + n[7] * v.normal.z,
                              n[2] * v.normal.x + n[5] * v.normal.y + n[8] * v.normal.z};
            bool found = false;
            // Searches the whole mesh, so the test does not depend on the order in which parts
            // were merged. Position and normal may differ by rounding, but the colour must match
            // exactly.
            for (size_t i = 0; i < merged->vertices.size() && !found; ++i) {
                const MeshVertex& m = merged->vertices[i];
                found = (m.position - placed).Magnitude() < 1e-4f && (m.normal - normal).Magnitude() < 1e-4f &&
                        merged->colors[i] == item->color;
            }
            ASSERT_TRUE(found) << "vertex " << placed.x << "," << placed.y << "," << placed.z;
        }
    }
    // The search alone would miss extra or dropped duplicate vertices; equal totals rule that out.
    EXPECT_EQ(merged->vertices.size(), vertices);
    EXPECT_EQ(merged->colors.size(), vertices);
    EXPECT_EQ(merged->TriangleCount(), triangles);
}

TEST_F(StaticSceneryTest, CullingKeepsTheNearChunksAndDropsTheFarOnes) {
    MeshRenderer& near = Part("Near", {0, 0, 10});
    MeshRenderer& farBeyond = Part("FarBeyondItsCull", {0, 0, 400});
    MeshRenderer& hill = Part("Hill", {0, 0, 300});
    hill.SetSize({80, 30, 80});
    MeshRenderer& aside = Part("FarAside", {-300, 0, 10});
    // The hill is left out, so it has no limit. From the camera the near part is about 20 units
    // away, the far one 410 and the one to the side about 301, so the last two exceed 150 and make
    // up the cull count of 2.
    for (MeshRenderer* r : {&near, &farBeyond, &aside}) r->SetCullDistance(150);
    DrawList list = Collect();
    ASSERT_EQ(statics.PartCount(), 4u);
    ASSERT_EQ(statics.ChunkCount(), 4u);
    EXPECT_EQ(list.culled, 2u);
    // Which parts the drawn index ranges hold, told apart by where their vertices lie.
    bool drawsNear = false, drawsFar = false, drawsHill = false, drawsAside = false;
    for (const DrawItem& item : list.items) {
        ASSERT_NE(item.mesh, nullptr) << "nothing is drawn on its own";
        EXPECT_TRUE(item.closedMesh);
        // An item draws a range of its mesh's index list, so the range must end inside it before
        // the loop below reads from it.
        ASSERT_LE(item.firstIndex + item.indexCount, item.mesh->indices.size());
        for (uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; ++i) {
            const Vec3 p = item.mesh->vertices[item.mesh->indices[i]].position;
            // The margins follow the sizes: a unit sphere reaches 0.5 from its centre, so 1 is
            // enough, while the hill is 80 wide, reaches 40 and gets 41.
            drawsNear |= std::fabs(p.z - 10) < 1 && std::fabs(p.x) < 1;
            drawsFar |= std::fabs(p.z - 400) < 1;
            drawsHill |= std::fabs(p.z - 300) < 41 && std::fabs(p.x) < 41;
            drawsAside |= std::fabs(p.x + 300) < 1;
        }
    }
    EXPECT_TRUE(drawsNear);
    EXPECT_TRUE(drawsHill) << "no cull distance: drawn however far";
    EXPECT_FALSE(drawsFar) << "beyond its cull distance";
    EXPECT_FALSE(drawsAside) << "beyond its cull distance, to the side";
    DrawBatcher batcher;
    batcher.Build(list);
    ASSERT_FALSE(batcher.Batches().empty());
    // Back faces can be skipped because the spheres are closed, as the items' closedMesh says.
    EXPECT_TRUE(batcher.Batches()[0].cullBackFaces);
    EXPECT_EQ(batcher.Batches()[0].indexCount, list.items[0].indexCount);
    EXPECT_LE(batcher.Batches().size(), 2u) << "one mesh, at most a run for each cull distance";
}

TEST_F(StaticSceneryTest, AChunkPartlyBeyondItsCullDistanceCullsItsPartsOneByOne) {
    // One chunk along the view, straddling the 150 m cull distance from the camera at z = -10.
    MeshRenderer& inside = Part("Inside", {1, 0, 134});
    // Offsets of 1 across and 2 down hardly count: the first part is about 144.02 from the camera
    // and this one about 153.02, on either side of 150.
    MeshRenderer& beyond = Part("Beyond", {1, 0, 143});
    inside.SetCullDistance(150);
    beyond.SetCullDistance(150);
    DrawList list = Collect();
    ASSERT_EQ(statics.ChunkCount(), 1u);
    // The chunk can be neither drawn whole nor dropped whole, so its parts fall back to being
    // drawn on their own, each under its own limit.
    EXPECT_EQ(MergedItems(list), 0u);
    EXPECT_NE(ItemOf(list, inside), nullptr);
    EXPECT_EQ(ItemOf(list, beyond), nullptr);
    EXPECT_EQ(list.items.size(), CollectRenderScene(world, 9.0f / 16.0f).items.size()) << "as without merging";
}

TEST_F(StaticSceneryTest, TranslucentAndTexturedPartsKeepTheirOwnWay) {
    auto& glass = world.Assets().Create<Material>("Glass");
    // An alpha below 1 is what makes this material blended.
    glass.SetMainColor({1, 1, 1, 0.5f});
    auto& grass = world.Assets().Create<Material>("Grass");
    grass.SetTexture(Material::kMainTexture, "grass");
    MeshRenderer& clear = Part("Glass", {0, 0, 10}, PrimitiveShape::Box, &glass);
    MeshRenderer& field = Part("Field", {0, 0, 12}, PrimitiveShape::Plane, &grass);
    MeshRenderer& plain = Part("Plain", {1, 0, 12}, PrimitiveShape::Box, &leaves);
    // Built by hand, since the checks on Holds and MeshOf come before the first collect.
    statics.Build(world);
    EXPECT_FALSE(statics.Holds(clear)) << "blended parts are drawn sorted, on their own";
    ASSERT_TRUE(statics.Holds(field));
    EXPECT_NE(statics.MeshOf(field), statics.MeshOf(plain)) << "another texture, another mesh";
    DrawList list = Collect();
    bool texturedRun = false;
    for (const DrawItem& item : list.items)
        if (item.mesh == statics.MeshOf(field)) {
            texturedRun = true;
            EXPECT_EQ(item.texture, grass.ShadedTexture());
            EXPECT_FALSE(item.closedMesh) << "a plane shows both faces";
        }
    EXPECT_TRUE(texturedRun);
}

}  // namespace
