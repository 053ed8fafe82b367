/*
 * Checks the life of a collectable part with the paramotor and saw templates: lying as a pickup,
 * collected onto a mount of the car body, dropped, then inactive. PartScene builds the world, puts
 * a car on a racer mount and spawns one part ahead of it; the tests call OnCollected and OnDropped
 * directly and move time on with Run. What a call does at once is checked before another frame
 * runs, and timed effects are checked on both sides of their deadline. The last test leaves that
 * scene aside and watches the idle motion of four templates.
 */
#include "vehicle/CollectablePart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation/IdleMotion.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"
#include "tests/vehicle/VehicleTestWorld.h"
#include "vehicle/CarBody.h"

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using vehicle_test::GetAuthoredField;
using vehicle_test::Must;
using vehicle_test::VehicleWorld;

namespace {

// The mount is a pointer to a const CarBody getter, so one loop can run the same checks on parts
// that go to different mounts.
struct PartCase {
    const char* templatePath;
    const char* tag;
    SceneObject* (CarBody::*mount)() const;
};
const PartCase kParts[] = {
    {"templates/vehicle/Paramotor", "Paramotor", &CarBody::Paramotor},
    {"templates/vehicle/Saw", "Saw", &CarBody::SawContainer},
};

// Members initialise in declaration order: the world must come first because the references below
// point into it, and partObject must precede part, which is looked up on it.
struct PartScene {
    VehicleWorld v;
    SceneObject& racerMount = v.world.CreateObject("CarBodyRoot");
    CarBody& car = Must(v.Spawn("templates/vehicle/CarBody").GetComponent<CarBody>());
    SceneObject& partObject;
    CollectablePart& part;

    explicit PartScene(const PartCase& c)
        : partObject(v.Spawn(c.templatePath, {1, 0, 12})), part(Must(partObject.GetComponent<CollectablePart>())) {
        // The 35 degree turn gives the snap to identity rotation something to undo; an unturned
        // part could pass that check without any snap.
        partObject.SetEulerAngles({0, 35, 0});
        racerMount.SetPosition({0, 0.5f, 4});
        car.OnCollected(&racerMount);
        v.Frame();
    }
    platform::Collider& Collider(const char* field) {
        return Must(GetAuthoredField<Ref<platform::Collider>>(part, field).Get(), field);
    }
    SceneObject& Sparkle() { return Must(GetAuthoredField<Ref<SceneObject>>(part, "sparkleFX").Get(), "sparkle"); }
};

}  // namespace

TEST(CollectablePartTest, ContentSetsTheAuthoredFieldsUnderTheirNamesInDeclaredOrder) {
    EXPECT_EQ(vehicle_test::OwnFieldNames(CollectablePart::StaticType()),
              (std::vector<std::string>{"baseCollider", "dropCollider", "sparkleFX", "pickupFX"}));
    EXPECT_EQ(vehicle_test::MissingOperations(CollectablePart::StaticType(), {"OnCollected", "OnDropped"}),
              std::vector<std::string>{});
}

TEST(CollectablePartTest, ShippedPartsArePickupsWithTheirTags) {
    for (const PartCase& c : kParts) {
        PartScene s(c);
        EXPECT_EQ(s.partObject.Tag(), c.tag);
        EXPECT_TRUE(s.Collider("baseCollider").Enabled());
        EXPECT_TRUE(s.Collider("baseCollider").IsTrigger());
        EXPECT_FALSE(s.Collider("dropCollider").Enabled());
        EXPECT_TRUE(s.Sparkle().ActiveSelf());
    }
}

TEST(CollectablePartTest, ACollectedPartStopsBeingAPickupSnapsItsRotationAndGlidesOntoItsMountInPointThreeSeconds) {
    for (const PartCase& c : kParts) {
        PartScene s(c);
        // The outer parentheses are required: a call binds tighter than .*, so the member pointer
        // has to be bound to the car first.
        SceneObject& mount = Must((s.car.*c.mount)(), "mount");
        s.part.OnCollected(&mount);
        EXPECT_EQ(s.partObject.Parent(), &mount) << c.tag;
        EXPECT_EQ(s.partObject.Tag(), "Untagged");
        EXPECT_FALSE(s.Collider("baseCollider").Enabled());
        EXPECT_FALSE(s.Sparkle().ActiveSelf());
        auto& spark = Must(GetAuthoredField<Ref<platform::ParticleEmitter>>(s.part, "pickupFX").Get(), c.tag);
        EXPECT_GT(spark.Particles().size(), 5u) << c.tag << ": the pickup sparks";
        EXPECT_EQ(s.partObject.LocalRotation(), platform::Quat::Identity()) << c.tag << ": at once";
        // LocalPosition is measured from the new parent, so a length above 1 shows that
        // reparenting alone has not put the part on its mount.
        EXPECT_GT(s.partObject.LocalPosition().Magnitude(), 1.0f) << c.tag << ": the glide has not begun";

        s.v.Run(0.15f);
        const float halfway = s.partObject.LocalPosition().Magnitude();
        EXPECT_GT(halfway, 0.0f) << c.tag;
        // 0.15 s plus 0.2 s is 0.35 s, past the 0.3 s glide, so the part must have landed on
        // exactly zero.
        s.v.Run(0.2f);
        EXPECT_EQ(s.partObject.LocalPosition(), Vec3::Zero()) << c.tag;
    }
}

TEST(CollectablePartTest, ADroppedPartFallsWithoutShrinkingAndIsInactiveOneSecondLater) {
    for (const PartCase& c : kParts) {
        PartScene s(c);
        s.part.OnCollected((s.car.*c.mount)());
        // 0.4 s outlasts the 0.3 s glide, so the part is dropped from rest on its mount.
        s.v.Run(0.4f);
        const Vec3 scale = s.partObject.LocalScale();
        s.part.OnDropped();
        EXPECT_EQ(s.partObject.Parent(), nullptr) << c.tag;
        EXPECT_TRUE(s.Collider("dropCollider").Enabled());
        platform::Rigidbody& body = Must(s.partObject.GetComponent<platform::Rigidbody>(), "added body");
        EXPECT_FALSE(body.IsKinematic());
        EXPECT_TRUE(body.UseGravity());
        const float y = s.partObject.Position().y;

        s.v.Run(0.9f);
        EXPECT_TRUE(s.partObject.ActiveSelf()) << c.tag;
        // Free fall for 0.9 s covers about 0.5 * 9.81 * 0.81 = 4 units, which leaves a wide margin
        // over the 1 unit asked for.
        EXPECT_LT(s.partObject.Position().y, y - 1.0f) << c.tag << ": it falls";
        EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-4f) << c.tag << ": nothing pushes it";
        EXPECT_EQ(s.partObject.LocalScale(), scale) << c.tag;
        // The total is now 1.05 s: active at 0.9 s and inactive here puts the switch-off around
        // the one second mark.
        s.v.Run(0.15f);
        EXPECT_FALSE(s.partObject.ActiveSelf()) << c.tag;
        EXPECT_EQ(s.partObject.Tag(), "Untagged");
    }
}

TEST(CollectablePartTest, CollectingOntoNothingIsRefused) {
    PartScene s(kParts[0]);
    platform::LogCapture log;
    s.part.OnCollected(nullptr);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
    EXPECT_EQ(s.partObject.Tag(), "Paramotor");
}

TEST(CollectablePartTest, ThePickupsIdleMotionOnlyMovesLooksNeverAColliderOrTheirRoot) {
    for (const char* path : {"templates/vehicle/TirePickup", "templates/vehicle/CarBody", "templates/vehicle/Paramotor",
                             "templates/vehicle/Saw"}) {
        SCOPED_TRACE(path);
        VehicleWorld v;
        SceneObject& pickup = v.Spawn(path, {4, 0, 30});
        std::vector<platform::IdleMotion*> motions;
        pickup.GetComponentsInChildren(motions, true);
        ASSERT_FALSE(motions.empty()) << "a pickup shows that it can be taken";
        std::vector<platform::Collider*> colliders;
        pickup.GetComponentsInChildren(colliders, true);
        std::vector<Vec3> colliderPlaces;
        for (const platform::Collider* c : colliders) colliderPlaces.push_back(c->Owner().Position());
        std::vector<Vec3> startPlaces;
        for (const platform::IdleMotion* m : motions) {
            // Searching downwards from each moving object finds the colliders it would carry
            // along, so this list has to be empty.
            std::vector<platform::Collider*> under;
            m->Owner().GetComponentsInChildren(under, true);
            EXPECT_TRUE(under.empty()) << m->Owner().Name() << " moves a collider";
            startPlaces.push_back(m->Owner().LocalPosition());
        }
        // Keeps the largest offset seen in any frame, because a bobbing object may be back near
        // its start when the last frame ends.
        float farthest = 0;
        for (int frame = 0; frame < 60; ++frame) {
            v.Frame();
            for (size_t i = 0; i < motions.size(); ++i)
                farthest = std::max(farthest, (motions[i]->Owner().LocalPosition() - startPlaces[i]).Magnitude());
        }
        EXPECT_GT(farthest, 0.1f) << "its looks bob within a second";
        EXPECT_EQ(pickup.Position(), (Vec3{4, 0, 30}));
        for (size_t i = 0; i < colliders.size(); ++i) EXPECT_EQ(colliders[i]->Owner().Position(), colliderPlaces[i]);
    }
}
