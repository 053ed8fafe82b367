/*
 * Checks the flat ground shadow through two outputs: the pose the component computes and the draw
 * items collected from the world. The fixture builds a scene with a camera, a half-transparent
 * material and an owner that carries the shadow. A test typically moves or changes the owner,
 * steps a frame, collects a draw list and picks out the shadow's item by its source. Other tests
 * watch the same component from physics, static scenery merging and batching, where it must leave
 * no collider, stay unmerged and share a batch.
 */
#include "platform/render/BlobShadow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "platform/render/StaticScenery.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BlobShadowTest : public ::testing::Test {
protected:
    // The scene and the material are references into world, and physics is built on it as well, so
    // world has to be declared before all of them.
    BlobShadowTest() : scene(world.CreateScene("Test")), dark(world.Assets().Create<Material>("Shadow")) {
        SceneObject& eye = scene.CreateRoot("Camera");
        eye.SetPosition({0, 6, -12});
        eye.SetEulerAngles({20, 0, 0});
        eye.AddComponent<Camera>();
        // The material's alpha of 0.5 is the full strength of the shadow; expected alphas in the
        // tests are shares of it.
        dark.SetMainColor({0, 0, 0, 0.5f});
        dark.SetTexture(Material::kMainTexture, "fx/blob-shadow");
        owner = &scene.CreateRoot("Racer");
        owner->SetPosition({1, 0, 3});
        shadow = &owner->AddComponent<BlobShadow>();
        shadow->SetSharedMaterial(&dark);
        // The first number is the width across the heading, the second the length along it.
        shadow->SetSize({2, 4});
        // With these two settings a height h gives t = h / 4 clamped to 0..1, then alpha 0.5 * (1
        // - t) and a size factor of 1 - 0.5 * t. At 2 m that is alpha 0.25 and three quarters of
        // the size.
        shadow->SetFadeHeight(4);
        shadow->SetMinScale(0.5f);
    }
    [[nodiscard]] DrawList Collect() {
        DrawList list;
        CollectRenderScene(world, 9.0f / 16.0f, list);
        return list;
    }
    // Returns null when the source was not drawn, which is how the tests detect a hidden shadow.
    // The pointer refers into the list, so the list must outlive it; a temporary list is good only
    // for a null check within the same expression.
    [[nodiscard]] static const DrawItem* ItemOf(const DrawList& list, const Object& source) {
        for (const DrawItem& item : list.items)
            if (item.source == &source) return &item;
        return nullptr;
    }
    // Where the model matrix puts its local origin, which is the centre of the shadow.
    [[nodiscard]] static Vec3 Origin(const DrawItem& item) { return item.model.TransformPoint({0, 0, 0}); }

    World world;
    PhysicsWorld physics{world};
    Scene& scene;
    Material& dark;
    SceneObject* owner = nullptr;
    BlobShadow* shadow = nullptr;
};

TEST_F(BlobShadowTest, ItLiesFlatOnTheGroundUnderTheOwnerAndTurnsWithItsHeading) {
    owner->SetEulerAngles({0, 90, 0});
    world.Frame(kFrame);
    const DrawList list = Collect();
    const DrawItem* item = ItemOf(list, *shadow);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shape, PrimitiveShape::Plane);
    EXPECT_EQ(item->texture, "fx/blob-shadow");
    const Vec3 at = Origin(*item);
    EXPECT_NEAR(at.x, 1, 1e-4);
    EXPECT_NEAR(at.y, shadow->Lift(), 1e-4);
    EXPECT_NEAR(at.z, 3, 1e-4);
    EXPECT_GT(shadow->Lift(), 0.02f) << "above the road ribbon, not fighting it";
    // Turned a quarter: its length (4 m along the heading) lies along world x, its width along z.
    const Vec3 along = item->model.TransformDirection({0, 0, 1});
    // The transformed directions keep the model's scale, so their lengths are the shadow's size in
    // metres. The sign across is left open, hence fabs, because either side of the heading will
    // do.
    const Vec3 across = item->model.TransformDirection({1, 0, 0});
    EXPECT_NEAR(along.x, 4, 1e-3);
    EXPECT_NEAR(std::fabs(across.z), 2, 1e-3);
    EXPECT_NEAR(item->model.TransformDirection({0, 1, 0}).Normalized().y, 1, 1e-4) << "flat, facing up";
    EXPECT_NEAR(item->color.a, 0.5f, 1e-4);
    EXPECT_TRUE(IsTranslucent(item->color));
}

TEST_F(BlobShadowTest, AJumpLeavesItOnTheGroundFollowingTheOwnerShrinkingAndFadingWithHeight) {
    // A body thrown up and forward under gravity, through the world's own frame loop and physics.
    auto& body = owner->AddComponent<Rigidbody>();
    body.SetVelocity({0, 8, 3});
    // The starting alpha and width lie above the largest possible values, 0.5 and 2, so the first
    // comparison in the loop passes.
    float lastAlpha = 1, lastWidth = 3, highest = 0;
    bool rose = false, cameBack = false;
    for (int frame = 0; frame < 105; ++frame) {  // up 3.3 m and back down in 1.63 s
        world.Frame(kFrame);
        const Vec3 o = owner->Position();
        const DrawList list = Collect();
        const DrawItem* item = ItemOf(list, *shadow);
        const float height = o.y;
        // At the peak of about 3.3 m t is near 0.82, which leaves an alpha of roughly 0.09 and a
        // width of roughly 1.2. There is no ground collider, so the body ends the run below zero,
        // where the clamp holds t at 0.
        const float t = std::clamp(height / 4.0f, 0.0f, 1.0f);
        SCOPED_TRACE(testing::Message() << "frame " << frame << " at height " << height);
        if (t >= 0.999f) {
            EXPECT_EQ(item, nullptr) << "faded out at the fade height";
            continue;
        }
        ASSERT_NE(item, nullptr);
        const Vec3 at = Origin(*item);
        EXPECT_NEAR(at.x, o.x, 1e-4);
        EXPECT_NEAR(at.z, o.z, 1e-4);
        EXPECT_NEAR(at.y, shadow->Lift(), 1e-4) << "stays on the ground";
        EXPECT_NEAR(item->color.a, 0.5f * (1 - t), 1e-3);
        const float width = item->model.TransformDirection({1, 0, 0}).Magnitude();
        EXPECT_NEAR(width, 2 * (1 - 0.5f * t), 1e-3);
        // Only frames that reach a new height are compared with the frame before; on the way down
        // the shadow grows and darkens again.
        if (height > highest) {
            EXPECT_LE(item->color.a, lastAlpha + 1e-5);
            EXPECT_LE(width, lastWidth + 1e-5);
            highest = height;
            rose = rose || height > 2;
        } else if (rose && height < 0.5f) {
            cameBack = true;
        }
        lastAlpha = item->color.a;
        lastWidth = width;
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(cameBack) << "the body fell back below half a metre within the run";
}

TEST_F(BlobShadowTest, HeightsFadeAndShrinkItAsAuthored) {
    struct Case {
        float height;
        float alpha, scale;  // shares of the authored ones
    };
    // For height 3, t is 0.75, giving an alpha share of 0.25 and a scale of 1 - 0.375 = 0.625.
    // Heights -1 and 9 lie outside the range and must match 0 and 4.
    const Case cases[] = {
        {-1, 1, 1}, {0, 1, 1}, {1, 0.75f, 0.875f}, {2, 0.5f, 0.75f}, {3, 0.25f, 0.625f}, {4, 0, 0.5f}, {9, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        owner->SetPosition({-2, c.height, 5});
        world.Frame(kFrame);
        const BlobShadowPose pose = shadow->Pose();
        EXPECT_NEAR(pose.position.y, shadow->Lift(), 1e-5);
        EXPECT_NEAR(pose.alpha, 0.5f * c.alpha, 1e-4);
        EXPECT_NEAR(pose.size.x, 2 * c.scale, 1e-4);
        EXPECT_NEAR(pose.size.y, 4 * c.scale, 1e-4);
        const DrawList list = Collect();
        // Pose still answers for a fully faded shadow, with alpha 0 and half size, but no draw
        // item is made for it.
        EXPECT_EQ(ItemOf(list, *shadow) != nullptr, c.alpha > 0) << "a faded-out shadow is not drawn";
    }
    // A ground of its own height, and the owner's scale.
    shadow->SetGroundHeight(1.5f);
    owner->SetLocalScale({2, 2, 2});
    // The owner stands exactly on the raised ground, so its height above it is 0 and the shadow is
    // at full strength, although y is 1.5. The width doubles from 2 to 4 with the owner's scale.
    // Pose is read without another frame, so it has to use the current settings.
    owner->SetPosition({0, 1.5f, 0});
    const BlobShadowPose onRaisedGround = shadow->Pose();
    EXPECT_NEAR(onRaisedGround.position.y, 1.5f + shadow->Lift(), 1e-5);
    EXPECT_NEAR(onRaisedGround.alpha, 0.5f, 1e-5);
    EXPECT_NEAR(onRaisedGround.size.x, 4, 1e-4);
}

TEST_F(BlobShadowTest, ItHidesWithItsOwnerAndWhenDisabled) {
    SceneObject& parent = scene.CreateRoot("Crew");
    // The owner needs a parent so that the second case can hide it through the hierarchy while it
    // stays active itself.
    owner->SetParent(&parent, true);
    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas capture nothing; the objects come in
        // as arguments.
        void (*hide)(SceneObject& parent, SceneObject& owner, BlobShadow& shadow);
        void (*show)(SceneObject& parent, SceneObject& owner, BlobShadow& shadow);
    };
    const Case cases[] = {
        {"owner inactive", [](SceneObject&, SceneObject& o, BlobShadow&) { o.SetActive(false); },
         [](SceneObject&, SceneObject& o, BlobShadow&) { o.SetActive(true); }},
        {"parent inactive", [](SceneObject& p, SceneObject&, BlobShadow&) { p.SetActive(false); },
         [](SceneObject& p, SceneObject&, BlobShadow&) { p.SetActive(true); }},
        {"component disabled", [](SceneObject&, SceneObject&, BlobShadow& s) { s.SetEnabled(false); },
         [](SceneObject&, SceneObject&, BlobShadow& s) { s.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hide(parent, *owner, *shadow);
        world.Frame(kFrame);
        EXPECT_EQ(ItemOf(Collect(), *shadow), nullptr);
        // Undoing the change before the next case means that each one starts from a visible
        // shadow.
        c.show(parent, *owner, *shadow);
        world.Frame(kFrame);
        EXPECT_NE(ItemOf(Collect(), *shadow), nullptr);
    }
}

TEST_F(BlobShadowTest, ItHasNoColliderAndNothingPhysicalMeetsIt) {
    world.Frame(kFrame);
    EXPECT_EQ(physics.ColliderCount(), 0u);
    EXPECT_EQ(physics.BodyCount(), 0u);
    // The ray starts 5 m above the owner's spot and is 10 m long, so it crosses the ground and
    // would hit a collider there.
    EXPECT_FALSE(physics.Raycast({1, 5, 3}, {0, -1, 0}, 10).has_value()) << "a ray straight down through it";
    EXPECT_TRUE(physics.OverlapSphere(shadow->Pose().position, 1).empty());
}

TEST_F(BlobShadowTest, ItIsNeverMergedIntoTheStaticSceneryAndMovesWhereItsOwnerGoes) {
    // A shadow on an object of its own beside still scenery, which is merged.
    SceneObject& rock = scene.CreateRoot("Rock");
    rock.SetPosition({-2, 0, 4});
    auto& rockRenderer = rock.AddComponent<MeshRenderer>();
    SceneObject& marker = scene.CreateRoot("Marker");
    marker.SetPosition({2, 0, 4});
    auto& lone = marker.AddComponent<BlobShadow>();
    lone.SetSharedMaterial(&dark);
    // Kept across both collections, so the second one runs with the merged scenery already built.
    StaticScenery statics;
    DrawList list;
    CollectRenderScene(world, 9.0f / 16.0f, list, statics);
    EXPECT_TRUE(statics.Holds(rockRenderer));
    EXPECT_FALSE(StaticScenery::IsStaticObject(marker));
    // The rock is the control: it proves that merging takes place in this scene, so the absence of
    // the shadows means something.
    EXPECT_EQ(statics.PartCount(), 1u) << "only the rock";
    for (BlobShadow* s : {shadow, &lone}) {
        const DrawItem* item = ItemOf(list, *s);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->mesh, nullptr) << "drawn on its own, not in a merged mesh";
    }
    marker.SetPosition({3, 0, 6});
    owner->SetPosition({-1, 0, 8});
    world.Frame(kFrame);
    CollectRenderScene(world, 9.0f / 16.0f, list, statics);
    // Items are looked up afresh after the second collection; the new positions show that nothing
    // was held at the old place.
    EXPECT_NEAR(Origin(*ItemOf(list, lone)).x, 3, 1e-4);
    EXPECT_NEAR(Origin(*ItemOf(list, lone)).z, 6, 1e-4);
    EXPECT_NEAR(Origin(*ItemOf(list, *shadow)).x, -1, 1e-4);
    EXPECT_NEAR(Origin(*ItemOf(list, *shadow)).z, 8, 1e-4);
}

TEST_F(BlobShadowTest, ManyShadowsShareOneTranslucentBatch) {
    // The twelve shadows differ in place, height, heading and width (0.5 to 1.6) but share one
    // material. Such differences must be carried per instance, or the batch would split. With the
    // fixture's own shadow that makes 13 instances.
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = scene.CreateRoot("Pickup");
        o.SetPosition({static_cast<float>(i % 4) - 2, static_cast<float>(i % 3) * 0.5f, 2.0f + static_cast<float>(i)});
        o.SetEulerAngles({0, 30.0f * static_cast<float>(i), 0});
        auto& s = o.AddComponent<BlobShadow>();
        s.SetSharedMaterial(&dark);
        s.SetSize({0.5f + 0.1f * static_cast<float>(i), 1});
    }
    world.Frame(kFrame);
    const DrawList list = Collect();
    DrawBatcher batcher;
    batcher.Build(list);
    ASSERT_EQ(batcher.Batches().size(), 1u);
    EXPECT_TRUE(batcher.Batches()[0].translucent);
    EXPECT_EQ(batcher.Batches()[0].instanceCount, 13u);
}

}  // namespace
