/*
 * Checks when a wheel counts as grounded, on a kinematic car that stays at the height a test gives
 * it. A wheel reaches down from its centre by suspension plus radius, 0.2 + 0.3 = 0.5, so the
 * tests put surfaces inside or outside that reach, step to refresh the result and then read it.
 */
#include "platform/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestWorld.h"

using physics_test::PhysicsTest;
using platform::Rigidbody;
using platform::SceneObject;
using platform::Vec3;
using platform::WheelCollider;
using platform::WheelHit;

namespace {

// A kinematic car body with four wheels, 0.45 above the ground at the wheel centres.
class WheelColliderTest : public PhysicsTest {
protected:
    void SetUp() override {
        Ground();
        car = &Box("Car", {0, 1, 0}, {2, 0.5f, 4});
        body = &Body(*car, true);
        // The tests rely on this order: wheels 0 and 1 are at positive z, 2 and 3 at negative z,
        // and the odd ones at x 1.
        const Vec3 corners[] = {{-1, -0.55f, 1.5f}, {1, -0.55f, 1.5f}, {-1, -0.55f, -1.5f}, {1, -0.55f, -1.5f}};
        for (Vec3 corner : corners) {
            SceneObject& w = car->CreateChild("Wheel");
            w.SetLocalPosition(corner);
            auto& wheel = w.AddComponent<WheelCollider>();
            wheel.SetRadius(0.3f);
            wheel.SetSuspensionDistance(0.2f);
            wheels.push_back(&wheel);
        }
    }
    SceneObject* car = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

}  // namespace

TEST_F(WheelColliderTest, WheelsWithinReachOfTheGroundAreGrounded) {
    EXPECT_FALSE(wheels[3]->IsGrounded()) << "no step yet";
    Steps(1);
    for (auto* w : wheels) EXPECT_TRUE(w->IsGrounded());
    WheelHit hit;
    ASSERT_TRUE(wheels[3]->GetGroundHit(hit));
    EXPECT_EQ(physics_test::OwnerName(hit.collider), "Ground");
    EXPECT_NEAR(hit.distance, 0.45f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST_F(WheelColliderTest, OnlyTheWheelsOverGroundAreGrounded) {
    car->SetPosition({0, 1.5f, 0});  // 0.95 above: beyond suspension + radius
    Steps(1);
    for (auto* w : wheels) EXPECT_FALSE(w->IsGrounded());
    // Its top is at 0.65, 0.3 below the wheel centre at 0.95.
    Box("Ramp", {1, 0.4f, -1.5f}, {1, 0.5f, 1});  // under the fourth wheel alone
    Steps(1);
    EXPECT_TRUE(wheels[3]->IsGrounded());
    EXPECT_FALSE(wheels[0]->IsGrounded());
    EXPECT_FALSE(wheels[2]->IsGrounded());
}

TEST_F(WheelColliderTest, TriggersTheOwnBodyAndIgnoredLayersDoNotCount) {
    car->SetPosition({0, 1.5f, 0});
    // The tops of the sensor (0.75) and the skirt (0.65) are both within reach of the wheel
    // centres at 0.95, so distance is not what rules them out.
    Box("Sensor", {0, 0.5f, 0}, {10, 0.5f, 10}, true);
    SceneObject& skirt = car->CreateChild("Skirt");  // part of the car itself, right under the wheels
    skirt.SetLocalPosition({0, -0.9f, 0});
    skirt.AddComponent<platform::BoxCollider>().SetSize({3, 0.1f, 5});
    Steps(1);
    for (auto* w : wheels) EXPECT_FALSE(w->IsGrounded());

    skirt.SetActive(false);
    car->SetPosition({0, 1, 0});
    // The ground is in reach again, so only the ignored layer pair keeps the wheels off it.
    for (auto* w : wheels) w->Owner().SetLayer(7);
    world.ActiveScene().Find("Ground")->SetLayer(6);
    physics->IgnoreLayerCollision(6, 7);
    Steps(1);
    for (auto* w : wheels) EXPECT_FALSE(w->IsGrounded());
}

TEST_F(WheelColliderTest, ADisabledWheelIsNotGrounded) {
    Steps(1);
    wheels[3]->SetEnabled(false);
    // No step has run since the wheel was disabled: the old result is dropped at once.
    EXPECT_FALSE(wheels[3]->IsGrounded());
    Steps(1);
    EXPECT_FALSE(wheels[3]->IsGrounded());
    // The sphere's lowest point, 0.05, clears the ground, while the car's underside is 0.3 above
    // its centre.
    EXPECT_TRUE(physics->OverlapSphere(wheels[3]->Owner().Position(), 0.4f, platform::LayerMask::kEverything).size() ==
                1u)
        << "wheels have no volume: only the car's box is found";
    wheels[3]->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(wheels[3]->IsGrounded());
}
