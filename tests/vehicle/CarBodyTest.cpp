/*
 * Takes the shipped car body through its life: a pickup on the road, collected onto a mount, given
 * pooled tires, stripped of them and finally dropped. CarScene supplies the world, tire pool, car
 * and mount, and reads the car's authored fields by name. Most changes are checked right after the
 * call, with no frame in between, while growth, flight, return to the pool and shrinking are
 * checked after simulated time. Tests that need a different pool or wheel list set that up
 * themselves.
 */
#include "vehicle/CarBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleEmitter.h"
#include "tests/vehicle/VehicleTestWorld.h"
#include "vehicle/Tire.h"

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using vehicle_test::GetAuthoredField;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;

namespace {

// Members are initialised in the order they are declared: world, pool, car, then mount. The later
// ones use the earlier ones, so they cannot be reordered freely.
struct CarScene {
    VehicleWorld v;
    ZentroFramework::Game::Utilities::PoolingSystem& pool = v.MakeTirePool(6);
    SceneObject& carObject = v.Spawn("templates/vehicle/CarBody", {0, 0, 10});
    CarBody& car = Must(carObject.GetComponent<CarBody>(), "car body");
    SceneObject& mount = v.world.CreateObject("CarBodyRoot");

    CarScene() {
        // An offset and turned mount makes the zero local pose after collecting meaningful; at the
        // origin a body that kept its world pose could pass too.
        mount.SetPosition({3, 0.5f, -2});
        mount.SetEulerAngles({0, 20, 0});
        v.Frame();
    }
    platform::Collider& Field(const char* name) {
        return Must(GetAuthoredField<Ref<platform::Collider>>(car, name).Get(), name);
    }
    SceneObject& Sparkle() { return Must(GetAuthoredField<Ref<SceneObject>>(car, "sparkleFX").Get(), "sparkle"); }
    // A pooled tire counts as in use while it is active in the hierarchy.
    size_t TiresInUse() {
        size_t n = 0;
        for (SceneObject* t : pool.PooledItems(0)) n += t->ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    // Follows the order of TirePositions but skips empty ones, so index i matches position i only
    // when every position holds a tire.
    std::vector<Tire*> MountedTires() {
        std::vector<Tire*> tires;
        for (const auto& position : car.TirePositions())
            if (Tire* t = Must(position.Get(), "tire position").GetComponentInChildren<Tire>()) tires.push_back(t);
        return tires;
    }
    // An empty wheel list passes for either value, so the wheel count is asserted separately for
    // the shipped body.
    bool AllWheels(bool enabled) {
        for (size_t i = 0; i < car.WheelColliders().size(); ++i)
            if (Wheel(i).Enabled() != enabled) return false;
        return true;
    }
    platform::WheelCollider& Wheel(size_t i) { return Must(car.WheelColliders().at(i).Get(), "wheel"); }
};

}  // namespace

// Comparing vectors fixes both the names and their order. MissingOperations returns what it could
// not find, so an empty result means that all four operations exist.
TEST(CarBodyTest, ContentSetsTheAuthoredFieldsUnderTheirNamesInDeclaredOrder) {
    EXPECT_EQ(
        vehicle_test::OwnFieldNames(CarBody::StaticType()),
        (std::vector<std::string>{"tirePositions", "tirePrefab", "frontCharacterSitPoint", "backCharacterSitPoint",
                                  "paramotor", "sawContainer", "baseCollider", "sparkleFX", "dropCollider",
                                  "wheelColliders", "isHaveTires", "pickupFX", "burstFX"}));
    EXPECT_EQ(vehicle_test::MissingOperations(CarBody::StaticType(),
                                              {"OnCollected", "SpawnTires", "RemoveTires", "OnDropped"}),
              std::vector<std::string>{});
}

// As shipped, the pickup trigger is on and the drop collider off; collecting and dropping change
// these later.
TEST(CarBodyTest, TheShippedBodyIsAPickupWithFourPositionsFourIdleWheelsTwoSeatsAndTwoMounts) {
    CarScene s;
    EXPECT_EQ(s.carObject.Tag(), "CarBody");
    EXPECT_EQ(s.car.TirePositions().size(), 4u);
    ASSERT_EQ(s.car.WheelColliders().size(), 4u);
    EXPECT_TRUE(s.AllWheels(false));
    EXPECT_FALSE(s.car.IsHaveTires());
    EXPECT_TRUE(s.Field("baseCollider").Enabled());
    EXPECT_TRUE(s.Field("baseCollider").IsTrigger());
    EXPECT_FALSE(s.Field("dropCollider").Enabled());
    EXPECT_TRUE(s.Sparkle().ActiveSelf());
    for (SceneObject* point :
         {s.car.FrontCharacterSitPoint(), s.car.BackCharacterSitPoint(), s.car.Paramotor(), s.car.SawContainer()}) {
        ASSERT_NE(point, nullptr);
        EXPECT_TRUE(point->IsChildOf(s.carObject));
    }
}

// No frame runs after OnCollected, so parent, pose, tag, collider and sparkle must all have
// changed inside the call.
TEST(CarBodyTest, CollectingFixesTheBodyToTheMountAtOnceAndEndsThePickup) {
    CarScene s;
    s.car.OnCollected(&s.mount);
    EXPECT_EQ(s.carObject.Parent(), &s.mount);
    EXPECT_EQ(s.carObject.LocalPosition(), Vec3::Zero());
    EXPECT_EQ(s.carObject.LocalRotation(), platform::Quat::Identity());
    EXPECT_EQ(s.carObject.Tag(), "Untagged");
    EXPECT_FALSE(s.Field("baseCollider").Enabled());
    EXPECT_FALSE(s.Sparkle().ActiveSelf());
    EXPECT_FALSE(s.car.IsHaveTires());
}

TEST(CarBodyTest, SpawningTakesOnePooledTirePerPositionGrowsThemToFourAndSwitchesTheWheelsOn) {
    CarScene s;
    s.car.OnCollected(&s.mount);
    s.car.SpawnTires();
    EXPECT_TRUE(s.car.IsHaveTires());
    EXPECT_TRUE(s.AllWheels(true));
    EXPECT_EQ(s.TiresInUse(), 4u);
    std::vector<Tire*> tires = s.MountedTires();
    ASSERT_EQ(tires.size(), 4u);
    // Four tires at four positions means none was skipped, so the indexes line up.
    for (size_t i = 0; i < tires.size(); ++i) {
        EXPECT_EQ(tires[i]->Owner().Parent(), s.car.TirePositions()[i].Get());
        EXPECT_EQ(tires[i]->Owner().LocalPosition(), Vec3::Zero());
        EXPECT_TRUE(tires[i]->IsSpinning());
    }
    s.v.Run(0.25f);
    // Exact equality requires the growth to land on 4 within a quarter of a second, not merely to
    // come close.
    for (Tire* t : tires) EXPECT_EQ(t->Owner().LocalScale(), (Vec3{4, 4, 4}));
}

TEST(CarBodyTest, RemovingKnocksEveryMountedTireOffSwitchesTheWheelsOffAtOnceAndThePoolGetsThemBack) {
    CarScene s;
    s.car.OnCollected(&s.mount);
    s.car.SpawnTires();
    s.v.Run(0.3f);
    // Must be gathered before RemoveTires, since afterwards no tire can be found through its
    // position.
    std::vector<Tire*> tires = s.MountedTires();
    ASSERT_EQ(tires.size(), 4u);

    s.car.RemoveTires();
    EXPECT_FALSE(s.car.IsHaveTires());
    EXPECT_TRUE(s.AllWheels(false));
    EXPECT_TRUE(s.MountedTires().empty());
    for (Tire* t : tires) {
        // Without a parent and no longer kinematic, the tire is moved by physics and not by the
        // car.
        EXPECT_EQ(t->Owner().Parent(), nullptr);
        EXPECT_FALSE(t->IsSpinning());
        EXPECT_FALSE(Must(t->Owner().GetComponent<platform::Rigidbody>(), "body").IsKinematic());
    }
    s.v.Run(0.2f);
    for (Tire* t : tires) EXPECT_GT(t->Owner().Position().y, 0.5f) << "thrown upwards";
    // By 1.6 seconds after removal the tires are inactive again and back at the scale of 0.375, so
    // the next user does not get enlarged ones.
    s.v.Run(1.4f);
    EXPECT_EQ(s.TiresInUse(), 0u);
    for (Tire* t : tires) EXPECT_EQ(t->Owner().LocalScale(), (Vec3{0.375f, 0.375f, 0.375f}));
}

TEST(CarBodyTest, TheShippedBodySparksWhenCollectedAndItsTiresBurstWhenKnockedOff) {
    CarScene s;
    auto& spark = Must(GetAuthoredField<Ref<platform::ParticleEmitter>>(s.car, "pickupFX").Get(), "pickupFX");
    auto& burst = Must(GetAuthoredField<Ref<platform::ParticleEmitter>>(s.car, "burstFX").Get(), "burstFX");
    s.car.OnCollected(&s.mount);
    EXPECT_GT(spark.Particles().size(), 5u);
    // Collecting must set off the pickup effect alone; the burst belongs to RemoveTires.
    EXPECT_TRUE(burst.Particles().empty());
    s.car.SpawnTires();
    s.v.Frame();
    s.car.RemoveTires();
    EXPECT_GT(burst.Particles().size(), 5u);
}

// IsHaveTires records that SpawnTires was called, not that a tire is mounted: here it turns true
// with no tire taken and the wheels still off.
TEST(CarBodyTest, WithoutTirePositionsSpawningOnlyMarksTheTiresAndLeavesTheWheelsAsTheyWere) {
    CarScene s;
    vehicle_test::SetAuthoredField(s.car, "tirePositions", std::vector<Ref<SceneObject>>{});
    s.car.SpawnTires();
    EXPECT_TRUE(s.car.IsHaveTires());
    EXPECT_TRUE(s.AllWheels(false));
    EXPECT_EQ(s.TiresInUse(), 0u);
}

// Two tires for four positions leave two mounted and two warnings, one for each position that got
// nothing. This test builds its own world because the pool in CarScene holds six.
TEST(CarBodyTest, ADryPoolLeavesPositionsEmptyWithoutFailing) {
    VehicleWorld v;
    v.MakeTirePool(2, /*expand=*/false);
    CarBody& car = Must(v.Spawn("templates/vehicle/CarBody").GetComponent<CarBody>());
    v.Frame();
    // Created after the first frame, so the count covers the warnings from SpawnTires and not
    // those from setting up.
    platform::LogCapture log;
    car.SpawnTires();
    EXPECT_TRUE(car.IsHaveTires());
    int mounted = 0;
    for (const auto& p : car.TirePositions()) mounted += Must(p.Get()).GetComponentInChildren<Tire>() ? 1 : 0;
    EXPECT_EQ(mounted, 2);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2);
}

// Ground pads under chosen wheels: only the fourth wheel's contact counts.
TEST(CarBodyTest, GroundedFollowsTheFourthWheelAlone) {
    struct Case {
        const char* name;
        std::vector<size_t> wheelsOnGround;
        bool grounded;
    };
    const Case cases[] = {
        {"all four", {0, 1, 2, 3}, true},
        {"fourth only", {3}, true},
        {"first three only", {0, 1, 2}, false},
        {"none", {}, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the pads of one case from supporting the wheels of the
        // next.
        CarScene s;
        s.car.OnCollected(&s.mount);
        s.car.SpawnTires();
        for (size_t w : c.wheelsOnGround) {
            Vec3 at = s.Wheel(w).Owner().Position();
            s.v.Ground({at.x, at.y - 0.6f, at.z}, {0.4f, 0.2f, 0.4f});
        }
        s.v.Run(0.1f);
        EXPECT_EQ(s.car.IsGrounded(), c.grounded) << c.name;
        if (!c.wheelsOnGround.empty()) {
            // Shows that the pads do touch, so a false result for the first three wheels comes
            // from the rule and not from a misplaced pad.
            EXPECT_TRUE(s.Wheel(c.wheelsOnGround[0]).IsGrounded()) << c.name << ": the pad is in reach";
        }
        // The pads stay where they are; switching the wheels off is what ends the contact.
        s.car.RemoveTires();
        s.v.Run(0.1f);
        EXPECT_FALSE(s.car.IsGrounded()) << c.name << ": wheels off";
    }
}

TEST(CarBodyTest, WithFewerThanFourWheelsTheBodyIsNeverGrounded) {
    CarScene s;
    // The body is not collected here, so it still stands at z 10, where the ground is laid.
    s.v.Ground({0, 0, 10});
    // A copy of the list, shortened and written back. Wheel 0 still touches the ground below, so
    // only the missing fourth entry can make IsGrounded false.
    auto wheels = s.car.WheelColliders();
    wheels.pop_back();
    vehicle_test::SetAuthoredField(s.car, "wheelColliders", wheels);
    s.car.SpawnTires();
    s.v.Run(0.1f);
    EXPECT_TRUE(s.Wheel(0).IsGrounded());
    EXPECT_FALSE(s.car.IsGrounded());
}

TEST(CarBodyTest, ADroppedBodyFallsUntaggedShrinksAfterASecondAndIsInactiveAtOneAndAHalf) {
    CarScene s;
    // Raised so that the body has room to fall after the drop.
    s.mount.SetPosition({0, 6, 0});
    s.car.OnCollected(&s.mount);
    s.v.Frame();
    s.car.OnDropped();
    EXPECT_EQ(s.carObject.Parent(), nullptr);
    EXPECT_TRUE(s.Field("dropCollider").Enabled());
    // Looked up only after OnDropped, which is expected to have given the body physics.
    platform::Rigidbody& body = Must(s.carObject.GetComponent<platform::Rigidbody>(), "added body");
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(body.UseGravity());
    const float startY = s.carObject.Position().y;

    s.v.Run(0.5f);
    EXPECT_LT(s.carObject.Position().y, startY - 0.5f);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-4f) << "no push, it only falls";
    // Total time since the drop is now 0.95 seconds, just before shrinking starts. The next checks
    // come at 1.35, smaller but active, and at 1.55, inactive.
    s.v.Run(0.45f);
    EXPECT_EQ(s.carObject.LocalScale(), Vec3::One());
    s.v.Run(0.4f);
    EXPECT_TRUE(s.carObject.ActiveSelf());
    EXPECT_LT(s.carObject.LocalScale().x, 1.0f);
    s.v.Run(0.2f);
    EXPECT_FALSE(s.carObject.ActiveSelf());
    EXPECT_EQ(s.carObject.Tag(), "Untagged");
}

// A refused call logs one error and changes neither tag nor parent, so the body is still a pickup.
TEST(CarBodyTest, CollectingOntoNothingIsRefused) {
    CarScene s;
    platform::LogCapture log;
    s.car.OnCollected(nullptr);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
    EXPECT_EQ(s.carObject.Tag(), "CarBody");
    EXPECT_EQ(s.carObject.Parent(), nullptr);
}
