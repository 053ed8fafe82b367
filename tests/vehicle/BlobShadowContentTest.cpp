/*
 * Spawns the shipped vehicle templates in a row before a camera and inspects the draw list that
 * the render scene collects from them. Each part's shadow is found in that list by its source
 * pointer and checked for place, look and batching. The parts are then raised and a second list is
 * compared with the first, so both lists stay alive to the end of the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/RenderScene.h"
#include "tests/vehicle/VehicleTestWorld.h"

using platform::BlobShadow;
using platform::DrawItem;
using platform::DrawList;
using platform::SceneObject;
using platform::Vec3;
using vehicle_test::VehicleWorld;

namespace {

// The order matters: shadows[i] in the test belongs to kShadowed[i], which names the part in
// failure messages.
constexpr const char* kShadowed[] = {
    "templates/vehicle/CrewMember", "templates/vehicle/CarBody",   "templates/vehicle/Tire",
    "templates/vehicle/TirePickup", "templates/vehicle/Paramotor", "templates/vehicle/Saw",
};

// Returns a pointer into the list, valid only as long as the list lives and is not changed, or
// null when the shadow was not drawn.
const DrawItem* ItemOf(const DrawList& list, const BlobShadow& shadow) {
    for (const DrawItem& item : list.items)
        if (item.source == &shadow) return &item;
    return nullptr;
}

DrawList Collect(VehicleWorld& v) {
    DrawList list;
    platform::CollectRenderScene(v.world, 9.0f / 16.0f, list);
    return list;
}

}  // namespace

TEST(BlobShadowContentTest, EveryRacerPartAndPickupCastsASoftShadowThatStaysOnTheGroundWhenItIsLifted) {
    VehicleWorld v;
    SceneObject& eye = v.world.CreateObject("Camera");
    // From 8 up and 14 back, a tilt of 25 degrees meets the ground near z 3.2, close to the row of
    // parts at z 4.
    eye.SetPosition({0, 8, -14});
    eye.SetEulerAngles({25, 0, 0});
    eye.AddComponent<platform::Camera>();
    std::vector<BlobShadow*> shadows;
    float x = -5;
    for (const char* path : kShadowed) {
        SceneObject& part = v.Spawn(path, {x, 0, 4});
        part.SetLocalScale({1, 1, 1});
        x += 2;
        BlobShadow* shadow = part.GetComponent<BlobShadow>();
        // Stops the test here, because the loops below dereference every stored pointer.
        ASSERT_NE(shadow, nullptr) << path;
        shadows.push_back(shadow);
    }
    v.Frame();
    const DrawList onGround = Collect(v);
    for (size_t i = 0; i < shadows.size(); ++i) {
        SCOPED_TRACE(kShadowed[i]);
        const BlobShadow& shadow = *shadows[i];
        const DrawItem* item = ItemOf(onGround, shadow);
        ASSERT_NE(item, nullptr);
        const Vec3 owner = shadow.Owner().Position();
        const Vec3 at = item->model.Translation();
        EXPECT_NEAR(at.x, owner.x, 1e-4);
        EXPECT_NEAR(at.z, owner.z, 1e-4);
        // With the owners at height 0 this cannot tell a height above the ground from one above
        // the owner; the lifted check below does.
        EXPECT_NEAR(at.y, shadow.Lift(), 1e-4);
        EXPECT_GT(shadow.Lift(), 0.02f) << "over the road, which lies 0.02 m up";
        EXPECT_LT(shadow.Lift(), 0.1f) << "close enough to read as touching the ground";
        EXPECT_EQ(item->texture, "fx/blob-shadow");
        EXPECT_TRUE(platform::IsTranslucent(item->color)) << "soft, not a black hole";
        EXPECT_GT(item->color.a, 0.2f);
        EXPECT_LT(item->color.r + item->color.g + item->color.b, 0.6f) << "dark";
    }
    EXPECT_TRUE(std::filesystem::exists(std::string(RACER_CONTENT_DIR) + "/textures/fx/blob-shadow.png"));
    platform::DrawBatcher batcher;
    batcher.Build(onGround);
    size_t shadowBatches = 0;
    for (const auto& batch : batcher.Batches())
        if (batch.texture == "fx/blob-shadow") {
            ++shadowBatches;
            // All six shadows share one texture, so one batch has to hold six instances.
            EXPECT_EQ(batch.instanceCount, shadows.size());
        }
    EXPECT_EQ(shadowBatches, 1u) << "every shadow in one instanced draw";

    // Lifted as the paramotor lifts the car: each stays on the ground, smaller and fainter.
    for (BlobShadow* shadow : shadows) {
        SceneObject& o = shadow->Owner();
        o.SetPosition(o.Position() + Vec3{0, 1.5f, 0});
    }
    v.Frame();
    const DrawList lifted = Collect(v);
    for (size_t i = 0; i < shadows.size(); ++i) {
        SCOPED_TRACE(kShadowed[i]);
        // Points into the first list and was found non-null in the first loop, so it needs no
        // check here.
        const DrawItem* low = ItemOf(onGround, *shadows[i]);
        const DrawItem* high = ItemOf(lifted, *shadows[i]);
        ASSERT_NE(high, nullptr) << "still there 1.5 m up";
        // The owner is now 1.5 higher, yet the shadow's height is still just its lift.
        EXPECT_NEAR(high->model.Translation().y, shadows[i]->Lift(), 1e-4);
        EXPECT_LT(high->color.a, low->color.a);
        EXPECT_LT(high->size.x, low->size.x);
    }
}
