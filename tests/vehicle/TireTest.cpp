/*
 * Follows a pooled tire through its whole cycle: waiting hidden in the pool, growing on a car
 * mount or in a hand, being thrown off, shrinking, and returning to the pool ready for reuse.
 * TireScene owns the world and the pool; tests take a tire, call OnSpawned or OnCharacterHand with
 * a mount, then OnDropped, and step time or physics between the calls. Throw velocities are
 * compared with sums worked out from the configured crash force. The last test does not use the
 * pool and inspects the look of the pickup tire.
 */
#include "vehicle/Tire.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/vehicle/VehicleTestWorld.h"

using platform::SceneObject;
using platform::Vec3;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;

namespace {

struct TireScene {
    VehicleWorld v;
    ZentroFramework::Game::Utilities::PoolingSystem& pool = v.MakeTirePool(4);

    TireScene() { v.Frame(); }  // the pool builds its copies at start

    // Uses EXPECT because ASSERT needs a function returning void. Execution therefore goes on
    // after a null item, and the conditional passes null on to Must rather than calling through
    // it.
    Tire& TakeTire() {
        SceneObject* item = pool.InstantiateItem("Tire");
        EXPECT_NE(item, nullptr);
        return Must(item ? item->GetComponent<Tire>() : nullptr, "pooled tire");
    }
    // Adds a new object to the world on each call, so several tires can have mounts of their own
    // in one scene.
    SceneObject& Mount(Vec3 position, Vec3 euler = {}) {
        SceneObject& mount = v.world.CreateObject("TirePosition");
        mount.SetPosition(position);
        mount.SetEulerAngles(euler);
        return mount;
    }
    static platform::Rigidbody& Body(Tire& tire) {
        return Must(tire.Owner().GetComponent<platform::Rigidbody>(), "body");
    }
    static platform::Collider& DropCollider(Tire& tire) {
        return Must(vehicle_test::GetAuthoredField<platform::Ref<platform::Collider>>(tire, "dropCollider").Get(),
                    "drop collider");
    }
    static SceneObject& Model(Tire& tire) { return Must(tire.Model(), "model"); }
    /// Frames until one physics step has run.
    void RunOneFixedStep() {
        do v.Frame();
        while (v.world.Time().fixedStepsThisFrame == 0);
        // The expected velocities contain gravity and push for one dt; a frame with two steps
        // would apply gravity twice and spoil the comparison.
        ASSERT_EQ(v.world.Time().fixedStepsThisFrame, 1);
    }
};

}  // namespace

TEST(TireTest, ContentSetsTheAuthoredFieldsUnderTheirNamesInDeclaredOrder) {
    EXPECT_EQ(vehicle_test::OwnFieldNames(Tire::StaticType()),
              (std::vector<std::string>{"rigidbody", "gameConfigs", "dropCollider", "model"}));
    EXPECT_EQ(vehicle_test::MissingOperations(Tire::StaticType(), {"OnSpawned", "OnCharacterHand", "OnDropped"}),
              std::vector<std::string>{});
}

TEST(TireTest, APooledTireWaitsHiddenKinematicAndSmallWithItsDropColliderOff) {
    TireScene s;
    for (SceneObject* copy : s.pool.PooledItems(0)) {
        Tire& tire = Must(copy->GetComponent<Tire>(), "tire");
        EXPECT_FALSE(copy->ActiveSelf());
        // The same scale is checked after a tire has returned to the pool, so both tests have to
        // change together if the resting size does.
        EXPECT_EQ(copy->LocalScale(), (Vec3{0.375f, 0.375f, 0.375f}));
        EXPECT_TRUE(TireScene::Body(tire).IsKinematic());
        EXPECT_FALSE(TireScene::DropCollider(tire).Enabled());
        EXPECT_TRUE(TireScene::Model(tire).IsChildOf(*copy));
    }
}

TEST(TireTest, MountedTireGrowsFromNothingToFourWithAnOvershootAndSpinsAboutItsModelsYAt425DegreesPerSecond) {
    TireScene s;
    // The mount is turned by 30 degrees, so an identity local rotation shows that the tire took
    // over the mount's orientation.
    SceneObject& position = s.Mount({2, 1, 5}, {0, 30, 0});
    Tire& tire = s.TakeTire();
    tire.OnSpawned(&position);

    EXPECT_EQ(tire.Owner().Parent(), &position);
    EXPECT_EQ(tire.Owner().LocalPosition(), Vec3::Zero());
    EXPECT_EQ(tire.Owner().LocalRotation(), platform::Quat::Identity());
    EXPECT_EQ(tire.Owner().LocalScale(), Vec3::Zero());

    float largest = 0;
    for (int i = 0; i < 14; ++i) {
        s.v.Frame();
        // Sampled every frame because the overshoot lies in the middle of the growth; the end
        // scale of exactly 4 would not reveal it.
        largest = std::max(largest, tire.Owner().LocalScale().x);
    }
    EXPECT_GT(largest, 4.0f) << "out-back easing overshoots";
    EXPECT_EQ(tire.Owner().LocalScale(), (Vec3{4, 4, 4}));

    const platform::Quat before = TireScene::Model(tire).LocalRotation();
    s.v.Run(0.2f);
    const platform::Quat after = TireScene::Model(tire).LocalRotation();
    // 425 degrees per second for 0.2 s is 85 degrees, below the half turn beyond which two
    // rotations no longer show the angle travelled.
    EXPECT_NEAR(vehicle_test::TurnedDegrees(before, after), 85.0f, 0.5f);
    Vec3 axis = vehicle_test::LocalTurnAxis(before, after);
    EXPECT_NEAR(axis.y, 1.0f, 1e-3f);
    EXPECT_TRUE(tire.IsSpinning());
}

TEST(TireTest, TireInAHandGrowsToPointSixAndDoesNotSpin) {
    TireScene s;
    SceneObject& hand = s.Mount({0, 1, 0});
    Tire& tire = s.TakeTire();
    // Taken before the tire is handed over, so a turn made by the call itself would show up as
    // well.
    const platform::Quat modelBefore = TireScene::Model(tire).LocalRotation();
    tire.OnCharacterHand(&hand);
    EXPECT_EQ(tire.Owner().Parent(), &hand);
    EXPECT_EQ(tire.Owner().LocalPosition(), Vec3::Zero());
    EXPECT_EQ(tire.Owner().LocalScale(), Vec3::Zero());
    s.v.Run(0.3f);
    EXPECT_EQ(tire.Owner().LocalScale(), (Vec3{0.6f, 0.6f, 0.6f}));
    EXPECT_EQ(TireScene::Model(tire).LocalRotation(), modelBefore);
    EXPECT_FALSE(tire.IsSpinning());
}

TEST(TireTest, DroppedTireIsThrownOnceAlongWorldAxesAndTumblesAboutItsOwnX) {
    TireScene s;
    auto& configs = s.v.Configs();
    const float force = configs.CarTireCrashForce();
    // Turned mounts: the push must stay in world axes while the spin follows the tire's own X.
    std::vector<Tire*> tires;
    std::vector<Vec3> ownX;
    for (int i = 0; i < 24; ++i) {
        Tire& tire = s.TakeTire();
        // Contact with another tire or the ground would alter the velocities checked below, so the
        // mounts are 5 units apart and 20 up. The quarter turn lays each tire's own X along world
        // Z.
        tire.OnSpawned(&s.Mount({static_cast<float>(i) * 5.0f, 20, 0}, {0, 90, 0}));
        tires.push_back(&tire);
    }
    s.v.Run(0.3f);
    for (Tire* tire : tires) {
        tire->OnDropped();
        // Must be read before the physics step: once the tire tumbles, its axes may no longer
        // match those the spin was given in.
        ownX.push_back(tire->Owner().Right());
        EXPECT_EQ(tire->Owner().Parent(), nullptr);
        EXPECT_FALSE(TireScene::Body(*tire).IsKinematic());
        EXPECT_TRUE(TireScene::DropCollider(*tire).Enabled());
    }
    s.RunOneFixedStep();
    const float dt = s.v.world.Time().fixedDeltaTime;
    std::set<int> sides;
    for (size_t i = 0; i < tires.size(); ++i) {
        platform::Rigidbody& body = TireScene::Body(*tires[i]);
        const float perStep = force / body.Mass() * dt;
        const Vec3 v = body.Velocity();
        // Divides out the force, mass and step length, which leaves the sideways factor of the
        // push; it has to be a whole number, and over all tires exactly -1, 0 and 1 must occur.
        const float side = v.x / perStep;
        EXPECT_NEAR(side, std::round(side), 1e-3f);
        sides.insert(static_cast<int>(std::round(side)));
        // The push gives 1.5 units of perStep upwards, and the same step already takes off 9.81 *
        // dt for gravity.
        EXPECT_NEAR(v.y, 1.5f * perStep - 9.81f * dt, 1e-3f);
        EXPECT_NEAR(v.z, -0.1f * perStep, 1e-3f);
        const Vec3 spin = body.AngularVelocity().Normalized();
        EXPECT_NEAR(platform::Dot(spin, ownX[i]), 1.0f, 1e-3f);
    }
    // Needs many tires to be dependable: if each side were drawn independently with equal chance,
    // 24 throws would miss one of the three about once in 5,600 runs.
    EXPECT_EQ(sides, (std::set<int>{-1, 0, 1}));

    // One push only: later steps change the velocity by gravity alone.
    platform::Rigidbody& first = TireScene::Body(*tires[0]);
    const Vec3 once = first.Velocity();
    s.RunOneFixedStep();
    EXPECT_NEAR(first.Velocity().x, once.x, 1e-3f);
    EXPECT_NEAR(first.Velocity().y, once.y - 9.81f * dt, 1e-3f);
}

TEST(TireTest, DroppedTireStopsSpinningAtOnceAndIsBackInThePoolResetOneAndAHalfSecondsLater) {
    TireScene s;
    Tire& tire = s.TakeTire();
    tire.OnSpawned(&s.Mount({0, 10, 0}));
    s.v.Run(0.5f);
    tire.OnDropped();
    EXPECT_FALSE(tire.IsSpinning());
    const platform::Quat model = TireScene::Model(tire).LocalRotation();

    s.v.Run(0.95f);
    EXPECT_EQ(TireScene::Model(tire).LocalRotation(), model);
    EXPECT_TRUE(tire.Owner().ActiveSelf());
    EXPECT_EQ(tire.Owner().LocalScale(), (Vec3{4, 4, 4})) << "the shrink waits one second";
    // The runs add up to 1.35 s, inside the shrink between 1.0 s and 1.5 s; the next 0.2 s reaches
    // 1.55 s, when the tire must be back in its pooled state.
    s.v.Run(0.4f);
    EXPECT_TRUE(tire.Owner().ActiveSelf());
    EXPECT_LT(tire.Owner().LocalScale().x, 4.0f);

    s.v.Run(0.2f);
    EXPECT_FALSE(tire.Owner().ActiveSelf());
    EXPECT_EQ(tire.Owner().LocalScale(), (Vec3{0.375f, 0.375f, 0.375f}));
    EXPECT_NEAR(platform::Angle(tire.Owner().Rotation(), platform::Quat::Identity()), 0.0f, 1e-3f);
    EXPECT_TRUE(TireScene::Body(tire).IsKinematic());
    EXPECT_FALSE(TireScene::DropCollider(tire).Enabled());
    EXPECT_EQ(s.pool.GetPooledItem("Tire"), &tire.Owner()) << "free for the pool again";
}

TEST(TireTest, ATireMountedAgainAfterADropSpinsAtTheSameRate) {
    TireScene s;
    Tire& tire = s.TakeTire();
    tire.OnSpawned(&s.Mount({0, 10, 0}));
    s.v.Run(0.3f);
    tire.OnDropped();
    // 1.6 s is more than the 1.5 s a dropped tire needs to return, so the pool can hand it out
    // again.
    s.v.Run(1.6f);
    ASSERT_FALSE(tire.Owner().ActiveSelf());

    Tire& again = s.TakeTire();
    // The test means something just for the same object: a spin left over from the first mounting
    // would add to the new one and give, for instance, 170 degrees in place of 85.
    ASSERT_EQ(&again, &tire);
    again.OnSpawned(&s.Mount({0, 2, 0}));
    s.v.Run(0.3f);
    const platform::Quat before = TireScene::Model(again).LocalRotation();
    s.v.Run(0.2f);
    EXPECT_NEAR(vehicle_test::TurnedDegrees(before, TireScene::Model(again).LocalRotation()), 85.0f, 0.5f);
}

TEST(TireTest, MountingWithoutAPositionIsRefusedAndLeavesTheTireAlone) {
    TireScene s;
    Tire& tire = s.TakeTire();
    // Remembered before the refused calls, so the tire can be shown to have stayed under the same
    // parent.
    SceneObject* parent = tire.Owner().Parent();
    platform::LogCapture log;
    tire.OnSpawned(nullptr);
    tire.OnCharacterHand(nullptr);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2);
    EXPECT_EQ(tire.Owner().Parent(), parent);
    EXPECT_FALSE(tire.IsSpinning());
}

TEST(TireTest, ThePickupTireShowsARimAndSpokesOnBothFacesSoNoTurnShowsABareSide) {
    VehicleWorld v;
    SceneObject& pickup = v.Spawn("templates/vehicle/TirePickup");
    SceneObject& model = Must(pickup.Find("Visual/Model"), "pickup model");
    const platform::MeshRenderer& rubber = Must(model.GetComponent<platform::MeshRenderer>(), "rubber");
    // Measured from the centre, the rubber's surface lies at 0.5 of its thickness, so 0.45 keeps
    // parts whose centre is in the outer tenth of that half or beyond it.
    const float face = rubber.Size().y * 0.45f;
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "outer face" : "inner face");
        std::vector<platform::MeshRenderer*> parts;
        model.GetComponentsInChildren(parts);
        std::set<std::pair<float, float>> colours;
        std::set<platform::PrimitiveShape> shapes;
        for (const platform::MeshRenderer* part : parts) {
            if (part == &rubber || part->SharedMaterial() == rubber.SharedMaterial()) continue;
            // Multiplying by side mirrors the inner face onto the outer one: with a thickness of
            // 1, a part at y = -0.48 gives 0.48 for side -1 and is kept, but -0.48 for side 1 and
            // is skipped.
            if (model.InverseTransformPoint(part->Owner().Position()).y * side < face) continue;
            const platform::Color c = Must(part->SharedMaterial(), "part material").MainColor();
            // Colours are told apart by red and by the sum of green and blue, so two that differ
            // merely in how that sum is split count as one.
            colours.insert({c.r, c.g + c.b});
            shapes.insert(part->Shape());
        }
        EXPECT_GE(colours.size(), 2u) << "a rim and a spoke of another colour stand out of this face";
        EXPECT_TRUE(shapes.count(platform::PrimitiveShape::Cylinder)) << "a round rim";
        EXPECT_TRUE(shapes.count(platform::PrimitiveShape::Box)) << "a flat spoke";
    }
}
