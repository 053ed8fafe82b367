/*
 * Checks how an obstacle reacts to being hit: it loses its tag and layer, becomes a moving body,
 * throws debris, and later shrinks and goes inactive. Most tests call OnTriggered directly on the
 * obstacle held by ObstacleScene and then step physics to compare velocities with values worked
 * out from the configured force. The last test goes through real trigger contact instead, with
 * ObstacleProbe on a moving racer calling OnTriggered. A repeated hit is expected to change
 * nothing, whether it comes from a second call or from continued contact.
 */
#include "vehicle/Obstacle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"
#include "tests/vehicle/VehicleTestWorld.h"

using platform::SceneObject;
using platform::Vec3;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;

namespace {

/// A racer stand-in: reacts to tagged obstacles the way the racers do, and counts the reactions.
class ObstacleProbe final : public platform::Component {
public:
    int hits = 0;
    void OnTriggerEnter(platform::Collider& other) override {
        // The tag is the gate against repeated reactions: OnTriggered sets it to Untagged, so a
        // later contact with the same obstacle returns here and is not counted.
        if (!other.Owner().CompareTag("Obstacle")) return;
        ++hits;
        // The collider may sit on a child of the object that carries Obstacle, hence the search
        // through the parents.
        if (auto* obstacle = other.Owner().GetComponentInParent<Obstacle>()) obstacle->OnTriggered();
    }
};

struct ObstacleScene {
    VehicleWorld v;
    SceneObject& object;
    Obstacle& obstacle;

    // The default quarter turn makes the obstacle's own forward world +X, so a push along its own
    // axis can be told from one along world +Z.
    explicit ObstacleScene(const char* path = "templates/vehicle/ObstacleBarrier", Vec3 euler = {0, 90, 0})
        : object(v.Spawn(path, {0, 0, 10})), obstacle(Must(object.GetComponent<Obstacle>())) {
        object.SetEulerAngles(euler);
        v.Frame();
    }
    platform::Rigidbody& Body() { return Must(object.GetComponent<platform::Rigidbody>(), "body"); }
    platform::Collider& Volume() { return Must(obstacle.GetCollider(), "collider"); }
    void RunOneFixedStep() {
        // A rendered frame can pass without a physics step, so frames are repeated until one has
        // run at least one; the velocity sums in the tests count on a single step.
        do v.Frame();
        while (v.world.Time().fixedStepsThisFrame == 0);
    }
};

}  // namespace

TEST(ObstacleTest, ContentSetsTheAuthoredFieldsUnderTheirNamesInDeclaredOrder) {
    EXPECT_EQ(vehicle_test::OwnFieldNames(Obstacle::StaticType()),
              (std::vector<std::string>{"rigidbody", "collider", "gameConfigs", "isTriggered", "hitFX"}));
    EXPECT_EQ(vehicle_test::MissingOperations(Obstacle::StaticType(), {"OnTriggered"}), std::vector<std::string>{});
}

TEST(ObstacleTest, EveryShippedObstacleThrowsDebrisOnItsFirstHitOnly) {
    for (const char* path :
         {"templates/vehicle/ObstacleBarrier", "templates/vehicle/ObstacleCone", "templates/vehicle/ObstacleCrate"}) {
        ObstacleScene s(path);
        auto& debris = Must(
            vehicle_test::GetAuthoredField<platform::Ref<platform::ParticleEmitter>>(s.obstacle, "hitFX").Get(), path);
        EXPECT_TRUE(debris.Particles().empty()) << path;
        s.obstacle.OnTriggered();
        const size_t thrown = debris.Particles().size();
        EXPECT_GT(thrown, 5u) << path;
        // No frame runs between the two hits, so the particle count can change through this call
        // alone.
        s.obstacle.OnTriggered();
        EXPECT_EQ(debris.Particles().size(), thrown) << path << ": a second hit throws nothing more";
    }
}

TEST(ObstacleTest, ShippedObstaclesStandKinematicAsTaggedTriggersOnTheInteractableLayer) {
    for (const char* path :
         {"templates/vehicle/ObstacleBarrier", "templates/vehicle/ObstacleCone", "templates/vehicle/ObstacleCrate"}) {
        ObstacleScene s(path);
        EXPECT_TRUE(s.Body().IsKinematic()) << path;
        EXPECT_TRUE(s.Volume().IsTrigger()) << path;
        EXPECT_EQ(s.Volume().Owner().Tag(), "Obstacle") << path;
        // The fallback of -1 keeps an undefined layer from being taken for layer 0, the one a hit
        // obstacle is moved to.
        EXPECT_EQ(s.Volume().Owner().Layer(), s.v.loader.Project().LayerByName("Interactable").value_or(-1)) << path;
        EXPECT_FALSE(s.obstacle.IsTriggered());
    }
}

TEST(ObstacleTest, AHitKnocksItForwardAlongTheWorldWithFourTimesItsRiseAndRollsItAboutItsOwnForwardAxis) {
    ObstacleScene s;  // turned a quarter: its own forward is world +X
    const float force = s.v.Configs().ObstacleCrashForce();
    const Vec3 ownForward = s.object.Forward();
    s.obstacle.OnTriggered();
    EXPECT_TRUE(s.obstacle.IsTriggered());
    EXPECT_EQ(s.Volume().Owner().Tag(), "Untagged");
    EXPECT_EQ(s.Volume().Owner().Layer(), 0);
    EXPECT_FALSE(s.Body().IsKinematic());
    EXPECT_FALSE(s.Volume().IsTrigger());

    s.RunOneFixedStep();
    const float dt = s.v.world.Time().fixedDeltaTime;
    // The speed that the configured force gives this mass in one step, force / mass * dt; the
    // expected velocities are multiples of it.
    const float perStep = force / s.Body().Mass() * dt;
    const Vec3 v = s.Body().Velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 2.0f * perStep, 1e-3f);
    // Gravity has already taken 9.81 * dt off the rise in this step, so it is added back first.
    // With a perStep of 1 the push is 2 forward and 0.5 up, and 2 / 0.5 gives the ratio of 4
    // checked next.
    EXPECT_NEAR(v.y + 9.81f * dt, 0.5f * perStep, 1e-3f);
    EXPECT_NEAR(v.z / (v.y + 9.81f * dt), 4.0f, 1e-3f);
    // A dot product of 1 between unit vectors means the same direction, so a roll the opposite
    // way, at -1, fails too.
    EXPECT_NEAR(platform::Dot(s.Body().AngularVelocity().Normalized(), ownForward), 1.0f, 1e-3f);
}

TEST(ObstacleTest, ASecondHitAddsNoForceAndStartsNoSecondShrink) {
    ObstacleScene s;
    s.obstacle.OnTriggered();
    s.RunOneFixedStep();
    const size_t tweens = s.v.tweens.ActiveCount();
    // Read after a physics step, so the first push is already in this velocity and any later gain
    // would come from the second hit.
    const Vec3 once = s.Body().Velocity();
    s.obstacle.OnTriggered();
    EXPECT_EQ(s.v.tweens.ActiveCount(), tweens);
    s.RunOneFixedStep();
    const float dt = s.v.world.Time().fixedDeltaTime;
    EXPECT_NEAR(s.Body().Velocity().z, once.z, 1e-4f);
    EXPECT_NEAR(s.Body().Velocity().y, once.y - 9.81f * dt, 1e-3f);
}

TEST(ObstacleTest, AHitObstacleShrinksAfterASecondAndIsInactiveOneAndAHalfSecondsAfterTheHit) {
    ObstacleScene s;
    s.obstacle.OnTriggered();
    s.v.Run(0.95f);
    EXPECT_EQ(s.object.LocalScale(), Vec3::One());
    // Now 1.40 s after the hit: 0.4 s into a shrink that lasts from 1.0 s to 1.5 s. The last run
    // reaches 1.55 s, just past its end.
    s.v.Run(0.45f);
    EXPECT_TRUE(s.object.ActiveSelf());
    EXPECT_LT(s.object.LocalScale().x, 0.5f);
    s.v.Run(0.15f);
    EXPECT_FALSE(s.object.ActiveSelf());
}

TEST(ObstacleTest, ARacerRunningThroughReactsOnceBecauseTheHitObstacleIsNoLongerTagged) {
    ObstacleScene s("templates/vehicle/ObstacleCone", {});
    SceneObject& racer = s.v.world.CreateObject("Racer");
    racer.SetPosition({0, 0.5f, 6});
    auto& body = racer.AddComponent<platform::Rigidbody>();
    body.SetKinematic(true);
    auto& volume = racer.AddComponent<platform::BoxCollider>();
    volume.SetTrigger(true);
    volume.SetSize({1, 1, 1});
    auto& probe = racer.AddComponent<ObstacleProbe>();
    // 90 moves of 0.1 can carry the racer from z = 6 to z = 15, through the obstacle at z = 10 and
    // beyond the 12 asked for below.
    for (int i = 0; i < 90; ++i) {
        body.MovePosition(racer.Position() + Vec3{0, 0, 0.1f});
        s.v.Frame();
    }
    EXPECT_GT(racer.Position().z, 12.0f) << "the racer passed the obstacle";
    EXPECT_EQ(probe.hits, 1);
    EXPECT_TRUE(s.obstacle.IsTriggered());
    EXPECT_GT(s.object.Position().z, 10.0f) << "knocked forward";
}
