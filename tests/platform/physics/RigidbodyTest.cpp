/*
 * Runs small scenes through physics steps and compares poses and velocities with values worked out
 * by hand. Most scenes come from the shared fixture: an object is made, given a body, changed
 * between steps and read back after Steps. The second argument of Body makes the body kinematic
 * and a false third one takes gravity off, which leaves only the effect being measured. Order
 * matters, since some setters show at once while continuous forces and kinematic moves show only
 * after the next step.
 */
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/PhysicsTestWorld.h"

using physics_test::PhysicsTest;
using platform::BoxCollider;
using platform::ForceMode;
using platform::Quat;
using platform::Rigidbody;
using platform::SceneObject;
using platform::SphereCollider;
using platform::Vec3;

namespace {

class RigidbodyTest : public PhysicsTest {};

// Bounds each axis on its own, so the distance between the two vectors may be larger than the
// tolerance.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(RigidbodyTest, ADroppedBodyComesToRestOnTheGround) {
    Ground();
    SceneObject& crate = Box("Crate", {0, 3, 0});
    Rigidbody& body = Body(crate);
    Steps(50);
    EXPECT_LT(crate.Position().y, 2.0f) << "it falls";
    Steps(150);
    // The ground's top is at y 0 and the crate is one unit high, so its centre settles at 0.5,
    // give or take a small overlap or gap at the contact.
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate.Position().x, 0.0f, 0.01f);
    EXPECT_LT(body.Velocity().Magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, GravityPullsAtTheWorldsRateAndCanBeSwitchedOff) {
    Rigidbody& falling = Body(Box("Falling", {0, 10, 0}));
    Rigidbody& floating = Body(Box("Floating", {5, 10, 0}), false, false);
    Steps(10);
    // Ten steps each add -9.81 * dt, which holds only while the body is in the air and has no
    // drag.
    EXPECT_NEAR(falling.Velocity().y, -9.81f * 10 * Dt(), 1e-3f);
    ExpectNear(floating.Velocity(), {}, 1e-6f);
    EXPECT_FLOAT_EQ(floating.Position().y, 10.0f);
}

// Force is divided by mass and scaled by dt, Acceleration is scaled by dt alone, Impulse is
// divided by mass alone and VelocityChange is added as given. With mass 2 a force of 10 adds 5 *
// dt; with mass 4 an impulse of 8 adds 2.
TEST_F(RigidbodyTest, EachForceModeChangesTheVelocityByItsRule) {
    struct Case {
        ForceMode mode;
        float mass;
        Vec3 value;
        Vec3 expectedDelta;  // per unit of dt for the continuous modes
        bool continuous;
    };
    const float dt = Dt();
    const Case cases[] = {
        {ForceMode::Force, 2.0f, {10, 0, -4}, Vec3{5, 0, -2} * dt, true},
        {ForceMode::Force, 0.5f, {0, 3, 0}, Vec3{0, 6, 0} * dt, true},
        {ForceMode::Acceleration, 4.0f, {1, 2, 3}, Vec3{1, 2, 3} * dt, true},
        {ForceMode::Impulse, 4.0f, {8, 0, 0}, {2, 0, 0}, false},
        {ForceMode::VelocityChange, 4.0f, {0, 0, 7}, {0, 0, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SceneObject& o = Box("Body", {0, 50, 0});
        Rigidbody& body = Body(o, false, false);
        body.SetMass(c.mass);
        body.SetVelocity({1, 1, 1});
        Steps(1);
        body.AddForce(c.value, c.mode);
        // Impulse and VelocityChange must show before any step has run; the continuous modes are
        // first checked after one.
        if (!c.continuous) ExpectNear(body.Velocity(), Vec3{1, 1, 1} + c.expectedDelta, 1e-5f);
        Steps(1);
        ExpectNear(body.Velocity(), Vec3{1, 1, 1} + c.expectedDelta, 1e-5f);
        Steps(1);  // a continuous force lasts one step only
        ExpectNear(body.Velocity(), Vec3{1, 1, 1} + c.expectedDelta, 1e-5f);
        // Every case places its box at the same spot, so the old one must be gone before the next
        // is made, or contact between them could disturb the velocity.
        world.Destroy(&o);
        Steps(1);
    }
}

TEST_F(RigidbodyTest, RelativeTorqueTurnsAboutTheBodysOwnAxes) {
    SceneObject& o = Box("Spinner", {0, 50, 0});
    o.SetRotation(Quat::Euler(0, 90, 0));  // local z now points along world x
    Rigidbody& body = Body(o, false, false);
    // Drag would shrink the spin on the later step, and the check that the torque acted only once
    // could not compare with w.x.
    body.SetAngularDrag(0);
    Steps(1);
    body.AddRelativeTorque({0, 0, 1});
    Steps(1);
    const Vec3 w = body.AngularVelocity();
    EXPECT_GT(w.x, 1e-3f);
    EXPECT_NEAR(w.y, 0.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    Steps(1);
    EXPECT_NEAR(body.AngularVelocity().x, w.x, 1e-5f) << "the torque acted for one step";

    // The same turn and torque, but AddTorque takes world axes: the spin stays on z, where the
    // relative call put it on x.
    SceneObject& other = Box("WorldSpinner", {5, 50, 0});
    other.SetRotation(Quat::Euler(0, 90, 0));
    Rigidbody& worldBody = Body(other, false, false);
    worldBody.SetAngularDrag(0);
    Steps(1);
    worldBody.AddTorque({0, 0, 1});
    Steps(1);
    EXPECT_GT(worldBody.AngularVelocity().z, 1e-3f);
    EXPECT_NEAR(worldBody.AngularVelocity().x, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, AKinematicBodyIsNotMovedByContacts) {
    SceneObject& platformObject = Box("Platform", {0, 0, 0}, {4, 1, 4});
    Rigidbody& platformBody = Body(platformObject, true);
    SceneObject& crate = Box("Crate", {0, 2, 0});
    Body(crate);
    Steps(150);
    EXPECT_EQ(platformObject.Position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(platformObject.Rotation(), Quat::Identity());
    EXPECT_NEAR(crate.Position().y, 1.0f, 0.03f) << "the crate rests on the kinematic platform";
    EXPECT_EQ(platformBody.Velocity(), Vec3{});
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsObjectAndPushesDynamicBodies) {
    Ground();
    SceneObject& pusher = Box("Pusher", {-3, 0.5f, 0});
    Body(pusher, true);
    SceneObject& crate = Box("Crate", {0, 0.5f, 0});
    Body(crate);
    Steps(10);
    // Sixty moves of 0.05 take the pusher from x -3 to 0. Both boxes are one unit wide, so they
    // meet with the pusher at -1, after 40 moves, and the last 20 push. The crate ends near 1, and
    // the bound of 0.8 leaves room for overlap.
    for (int i = 0; i < 60; ++i) {
        pusher.SetPosition(pusher.Position() + Vec3{0.05f, 0, 0});  // moved by hand, as a tween would
        Steps(1);
    }
    EXPECT_NEAR(pusher.Position().x, 0.0f, 1e-4f);
    EXPECT_GT(crate.Position().x, 0.8f) << "the crate was pushed ahead of the pusher";
}

TEST_F(RigidbodyTest, MovePositionMovesAKinematicBodyAtTheNextStep) {
    SceneObject& o = Box("Mover", {0, 5, 0});
    Rigidbody& body = Body(o, true);
    Steps(1);
    // The target waits for the next step, so a read of the object's position in between still
    // gives the old place.
    body.MovePosition({1, 5, 0});
    EXPECT_EQ(o.Position(), (Vec3{0, 5, 0}));
    Steps(1);
    EXPECT_EQ(o.Position(), (Vec3{1, 5, 0}));
}

TEST_F(RigidbodyTest, AKinematicBodysVelocityFollowsItsMotionAndStaysZeroAtRest) {
    SceneObject& o = Box("Mover", {0, 5, 0});
    Rigidbody& body = Body(o, true);
    Steps(3);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 5; ++i) {
            body.MovePosition(o.Position() + Vec3{0.1f, 0, 0});
            // The angle is absolute, 10 degrees past the last one. That is about 0.175 radians a
            // step, a rate above 1 for any step shorter than 0.17 seconds.
            body.MoveRotation(Quat::Euler(0, 10.0f * static_cast<float>(i + 1), 0));
            Steps(1);
        }
        EXPECT_NEAR(body.Velocity().x, 0.1f / Dt(), 1e-3f);
        EXPECT_GT(std::fabs(body.AngularVelocity().y), 1.0f) << "10 degrees a step";
        Steps(1);
        EXPECT_EQ(body.Velocity(), Vec3{}) << "standing still from the first step without a move";
        for (int i = 0; i < 30; ++i) {
            Steps(1);
            ASSERT_EQ(body.Velocity(), Vec3{}) << "and on every step after, at step " << i;
            ASSERT_NEAR(body.AngularVelocity().y, 0.0f, 1e-3f) << "at step " << i;
        }
        // Undoes the 50 degrees of this round, so that the next one also starts with a turn of 10.
        // The first step makes the turn and the second, without a move, lets the velocity return
        // to zero.
        body.MoveRotation(Quat::Identity());
        Steps(1);
        Steps(1);
    }
}

TEST_F(RigidbodyTest, SettingThePoseOfADynamicBodyTeleportsIt) {
    SceneObject& o = Box("Body", {0, 5, 0});
    Rigidbody& body = Body(o, false, false);
    body.SetVelocity({0, 0, 2});
    Steps(1);
    body.SetPosition({10, 5, 0});
    EXPECT_EQ(o.Position(), (Vec3{10, 5, 0}));
    Steps(1);
    EXPECT_NEAR(o.Position().x, 10.0f, 1e-4f);
    // The teleport put z back to 0, so only the step after it counts: 2 * dt, not 4 * dt.
    EXPECT_NEAR(o.Position().z, 2 * Dt(), 1e-4f) << "velocity kept";
    o.SetPosition({-4, 5, 0});  // a script moving the object teleports the body too
    Steps(1);
    EXPECT_NEAR(o.Position().x, -4.0f, 1e-4f);
    body.SetRotation(Quat::Euler(0, 45, 0));
    Steps(1);
    EXPECT_NEAR(o.EulerAngles().y, 45.0f, 0.01f);
}

TEST_F(RigidbodyTest, ADynamicBodyWritesItsWorldPoseUnderAParent) {
    SceneObject& parent = world.CreateObject("Parent");
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quat::Euler(0, 90, 0));
    SceneObject& child = parent.CreateChild("Child");
    child.SetLocalPosition({0, 5, 0});
    child.AddComponent<BoxCollider>();
    Rigidbody& body = Body(child, false, false);
    body.SetVelocity({0, 0, 1});
    Steps(10);
    // The child starts at world (10, 5, 0) and its velocity is in world axes, so ten steps add 10
    // * dt to z. Were the pose written as a local one, the parent's offset and quarter turn would
    // be applied a second time.
    ExpectNear(child.Position(), {10, 5, 10 * Dt()}, 1e-4f);
    EXPECT_EQ(child.Parent(), &parent);
}

TEST_F(RigidbodyTest, ABodyAddedAtRunTimeTakesOverTheCollidersBelowIt) {
    Ground();
    SceneObject& part = Box("Part", {0, 3, 0});
    SceneObject& knob = part.CreateChild("Knob");
    knob.SetLocalPosition({0, 1, 0});
    auto& sphere = knob.AddComponent<SphereCollider>();
    Steps(5);
    EXPECT_EQ(part.Position(), (Vec3{0, 3, 0})) << "static until it has a body";
    EXPECT_EQ(sphere.AttachedRigidbody(), nullptr);

    // Adding the body attaches the box beside it and the sphere on the child at once, with no step
    // in between.
    Rigidbody& body = part.AddComponent<Rigidbody>();
    EXPECT_EQ(sphere.AttachedRigidbody(), &body);
    EXPECT_EQ(part.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);
    Steps(200);
    EXPECT_NEAR(part.Position().y, 0.5f, 0.05f) << "the box part lands on the ground";
    // The knob sits one unit above the part, so 1.5 also shows that the part landed upright.
    EXPECT_NEAR(knob.Position().y, 1.5f, 0.05f) << "the child collider moved with the body";
    EXPECT_EQ(physics->BodyCount(), 1u);
}

TEST_F(RigidbodyTest, TheCentreOfMassFollowsTheCollidersUntilSet) {
    SceneObject& o = world.CreateObject("Car");
    o.SetPosition({0, 10, 0});
    o.AddComponent<BoxCollider>().SetCenter({0, 0, 2});
    Rigidbody& body = Body(o, false, false);
    ExpectNear(body.CenterOfMass(), {0, 0, 2}, 1e-5f);
    body.SetCenterOfMass({0, -0.5f, 0});
    ExpectNear(body.CenterOfMass(), {0, -0.5f, 0}, 1e-6f);
    // The object is not rotated, so the local offset simply adds to its position: 10 - 0.5 = 9.5.
    ExpectNear(body.WorldCenterOfMass(), {0, 9.5f, 0}, 1e-5f);
    Steps(1);
    EXPECT_EQ(o.Position(), (Vec3{0, 10, 0})) << "moving the centre of mass does not move the object";
    body.ResetCenterOfMass();
    ExpectNear(body.CenterOfMass(), {0, 0, 2}, 1e-5f);
}

TEST_F(RigidbodyTest, SwitchingModesStartsAndStopsFromRest) {
    SceneObject& o = Box("Racer", {0, 10, 0});
    Rigidbody& body = Body(o, true);
    // The value is dropped, not kept for later: the velocity is still zero once the body turns
    // dynamic below.
    body.SetVelocity({0, 0, 5});
    EXPECT_EQ(body.Velocity(), Vec3{}) << "kinematic bodies take no velocity";
    Steps(5);
    EXPECT_EQ(o.Position(), (Vec3{0, 10, 0}));

    body.SetKinematic(false);
    EXPECT_EQ(body.Velocity(), Vec3{});
    body.SetVelocity({0, 0, 5});
    body.AddForce({0, 0, 1});
    Steps(5);
    EXPECT_GT(o.Position().z, 0.4f);
    EXPECT_LT(o.Position().y, 10.0f);

    // The speed must go with the switch, or the body would drift on from the place noted here.
    body.SetKinematic(true);
    const Vec3 stopped = o.Position();
    Steps(5);
    EXPECT_EQ(o.Position(), stopped);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    Rigidbody& body = Body(Box("Locked", {0, 10, 0}));
    // Gravity stays on and a turning impulse follows, so both locks have something to hold
    // against; x is left free to show that the body still moves.
    body.SetConstraints(platform::kFreezePositionY | platform::kFreezeRotation);
    body.SetVelocity({1, 0, 0});
    body.AddTorque({0, 5, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_FLOAT_EQ(body.Position().y, 10.0f);
    EXPECT_GT(body.Position().x, 0.1f);
    EXPECT_EQ(body.Rotation(), Quat::Identity());
}

// Uses a bare world in place of the fixture. The velocity change adds up at once, (1, 2, 3) + (2,
// 0, 0) = (3, 2, 3), yet running frames must not carry the object along with that velocity.
TEST(RigidbodyWithoutPhysicsTest, KeepsItsValuesAndMovesItsObject) {
    platform::World world;
    SceneObject& o = world.CreateObject("Loose");
    Rigidbody& body = o.AddComponent<Rigidbody>();
    body.SetVelocity({1, 2, 3});
    EXPECT_EQ(body.Velocity(), (Vec3{1, 2, 3}));
    body.AddForce({2, 0, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(body.Velocity(), (Vec3{3, 2, 3}));
    body.SetPosition({4, 5, 6});
    EXPECT_EQ(o.Position(), (Vec3{4, 5, 6}));
    EXPECT_FALSE(body.IsSleeping());
    world.RunFrames(3, 0.02f);
    EXPECT_EQ(o.Position(), (Vec3{4, 5, 6}));
}

TEST_F(RigidbodyTest, ADragChangedBetweenStepsSlowsTheBodyFromTheNextStepAndStopsWhenSetBack) {
    Rigidbody& body = Body(Box("Sliding", {0, 10, 0}), false, false);
    body.SetAngularDrag(0);
    body.SetVelocity({4, 0, 0});
    Steps(5);
    EXPECT_NEAR(body.Velocity().x, 4.0f, 1e-4f) << "no drag, no slowing";
    const float dt = Dt();
    struct Case {
        float drag;
        float factorPerStep;  // the engine's v / (1 + drag * dt)
    };
    for (const Case c :
         {Case{2.0f, 1.0f / (1.0f + 2.0f * dt)}, Case{0.0f, 1.0f}, Case{0.5f, 1.0f / (1.0f + 0.5f * dt)}}) {
        body.SetDrag(c.drag);
        // Read anew for each case, since each starts from the speed the last one left. If dt were
        // 0.02, drag 2 would give 1 / 1.04 a step and three steps would take 4 to about 3.56; drag
        // 0 must then hold that speed.
        const float before = body.Velocity().x;
        Steps(3);
        EXPECT_NEAR(body.Velocity().x, before * c.factorPerStep * c.factorPerStep * c.factorPerStep, 1e-3f)
            << "drag " << c.drag;
    }
}
