/*
 * Drives a spline follower through whole World frames and checks where its body ends up. The
 * fixture lays a gently winding track and an otherwise bare racer; a test then adds the follower,
 * and sometimes a mover or a rigid body, and steps the world. Expected places on the track are
 * worked out from the spline itself, so a frame has to run before the body's position or the
 * follower's Result() means anything.
 */
#include "platform/spline/SplineFollower.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

// Carries its object along world +z, as a racer's own forward speed does.
class ForwardMover : public Component {
public:
    float speed = 8.0f;
    void Update() override {
        // Reads the position afresh and adds to z only, so the sideways and upward placement left
        // by the follower survives. At 60 frames a second one step is 8 / 60, about 0.13 units.
        Vec3 p = Owner().Position();
        Owner().SetPosition(p + Vec3{0, 0, speed * GetWorld().Time().deltaTime});
    }
};

class SplineFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<SplinePoint> points;
        // Eleven points from z 0 to z 100, swaying up to 5 units sideways and 0.5 in height, so
        // right and up change along the way.
        for (int i = 0; i <= 10; ++i) {
            float z = static_cast<float>(i) * 10.0f;
            points.push_back(SplinePoint::At({5.0f * std::sin(z / 15.0f), 0.5f * std::sin(z / 30.0f), z}));
        }
        spline.SetPoints(points);
    }

    // The body sits at the projected spline point plus the offset along the spline's right and up.
    void ExpectOnSplineAt(const SceneObject& body, Vec2 offset) {
        // Projecting the body's own position makes this a check of placement across the track
        // only. How far along the body has come must be tested separately.
        SplineSample s = spline.ProjectSample(body.Position());
        Vec3 expected = s.position + s.right * offset.x + s.up * offset.y;
        EXPECT_LT(Distance(body.Position(), expected), 2e-3f) << "at z " << body.Position().z;
    }

    // Declared first because the references below are initialised from it, in order of
    // declaration.
    World world;
    SceneObject& track = world.CreateObject("track");
    SplinePath& spline = track.AddComponent<SplinePath>();
    SceneObject& racer = world.CreateObject("racer");
};

}  // namespace

TEST_F(SplineFollowerTest, HoldsAMovingBodyOnACurvedSplineAtItsOffset) {
    auto& follower = racer.AddComponent<SplineFollower>();
    follower.SetSpline(&spline);
    follower.SetOffset({2.0f, 0.5f});
    racer.AddComponent<ForwardMover>();
    // Below any real distance, so the first frame passes the strict comparison even near the
    // start.
    float lastDistance = -1;
    for (int frame = 0; frame < 100; ++frame) {
        world.Frame(1.0f / 60.0f);
        ExpectOnSplineAt(racer, {2.0f, 0.5f});
        float distance = spline.DistanceAt(follower.Result().percent);
        EXPECT_GT(distance, lastDistance);  // the body's own motion carries it along
        lastDistance = distance;
    }
    // 100 frames are about 1.67 s, or some 13 units of z at speed 8, so 10 leaves a margin.
    EXPECT_GT(lastDistance, 10.0f);
}

TEST_F(SplineFollowerTest, ABodyAtRestDoesNotCreepAlongTheTrack) {
    auto& follower = racer.AddComponent<SplineFollower>();
    follower.SetSpline(&spline);
    follower.SetOffset({3.0f, 0.5f});
    racer.SetPosition({0, 0, 47});
    world.Frame(1.0f / 60.0f);
    // Taken after one frame, since that frame moves the body from x 0 onto its offset. Only
    // movement after that counts as creep.
    const Vec3 rest = racer.Position();
    // A tiny slip repeated in each frame would add up over 3000 of them to more than the
    // tolerance.
    world.RunFrames(3000, 1.0f / 60.0f);
    EXPECT_LT(Distance(racer.Position(), rest), 1e-3f);
}

TEST_F(SplineFollowerTest, AnOffsetWrittenDuringAFrameShowsInThatFrame) {
    auto& follower = racer.AddComponent<SplineFollower>();
    follower.SetSpline(&spline);
    racer.AddComponent<ForwardMover>();
    world.RunFrames(10, 1.0f / 60.0f);
    ExpectOnSplineAt(racer, {0, 0});
    // Set between two frames, and expected in full after just one more, with no easing from the
    // old offset.
    follower.SetOffset({-3.0f, 0.0f});
    world.Frame(1.0f / 60.0f);
    ExpectOnSplineAt(racer, {-3.0f, 0.0f});
    EXPECT_EQ(follower.Offset(), (Vec2{-3.0f, 0.0f}));
}

TEST_F(SplineFollowerTest, FixedUpdateModeFollowsInThePhysicsStep) {
    auto& follower = racer.AddComponent<SplineFollower>();
    follower.SetSpline(&spline);
    follower.SetUpdateMode(SplineFollower::UpdateMode::FixedUpdate);
    follower.SetOffset({1.0f, 0});
    // Well off the track, which at z 30 lies near x 4.5 and y 0.4, so only the follower can bring
    // the body onto it.
    racer.SetPosition({9, 9, 30});
    world.Frame(0.02f);  // one fixed step
    ExpectOnSplineAt(racer, {1.0f, 0});
}

TEST_F(SplineFollowerTest, ADisabledFollowerLeavesTheBodyAlone) {
    auto& follower = racer.AddComponent<SplineFollower>();
    follower.SetSpline(&spline);
    follower.SetEnabled(false);
    racer.SetPosition({9, 9, 30});
    world.RunFrames(3, 1.0f / 60.0f);
    // Exact equality, because a disabled follower must not write the position at all.
    EXPECT_EQ(racer.Position(), (Vec3{9, 9, 30}));
    follower.SetEnabled(true);
    world.Frame(1.0f / 60.0f);
    ExpectOnSplineAt(racer, {0, 0});
}

TEST_F(SplineFollowerTest, PastTheEndTheBodyKeepsGoingAlongTheEndTangent) {
    auto& follower = racer.AddComponent<SplineFollower>();
    follower.SetSpline(&spline);
    const SplineSample end = spline.Evaluate(1.0);
    // Starts 4 units beyond the end and 3 to the side. The follower must remove the 3 and keep the
    // 4; clamping to the last point would lose both.
    racer.SetPosition(end.position + end.forward * 4.0f + end.right * 3.0f);
    world.Frame(1.0f / 60.0f);
    Vec3 expected = end.position + end.forward * 4.0f;
    EXPECT_LT(Distance(racer.Position(), expected), 1e-3f);
}

TEST_F(SplineFollowerTest, WithoutASplineNothingMoves) {
    racer.AddComponent<SplineFollower>();
    racer.SetPosition({1, 2, 3});
    world.RunFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(racer.Position(), (Vec3{1, 2, 3}));
}

TEST_F(SplineFollowerTest, MovesTheRigidBodyAndDropsItsVelocityAcrossTheTrack) {
    auto& body = racer.AddComponent<Rigidbody>();
    auto& follower = racer.AddComponent<SplineFollower>();
    follower.SetSpline(&spline);
    follower.SetOffset({1.5f, 0});
    body.SetPosition({0, 3, 50});
    // Has parts across, down and along the track, so the checks below can tell which of them
    // remain.
    body.SetVelocity({4, -9, 7});
    world.Frame(1.0f / 60.0f);
    const SplineSample s = follower.Result();
    EXPECT_LT(Distance(body.Position(), s.position + s.right * 1.5f), 2e-3f);
    Vec3 v = body.Velocity();
    EXPECT_NEAR(Dot(v, s.right), 0.0f, 1e-4f);
    EXPECT_NEAR(Dot(v, s.up), 0.0f, 1e-4f);
    // The part along the track must stay: the 7 along z outweighs what the 4 along x can take away
    // on this bend.
    EXPECT_GT(Dot(v, s.forward), 0.0f);
}

TEST_F(SplineFollowerTest, ApplyRotationTurnsTheBodyAlongTheSpline) {
    auto& follower = racer.AddComponent<SplineFollower>();
    follower.SetSpline(&spline);
    follower.Motion().applyRotation = true;
    racer.SetPosition({0, 0, 40});
    world.Frame(1.0f / 60.0f);
    Vec3 forward = racer.Forward();
    EXPECT_LT(Distance(forward, follower.Result().forward), 1e-3f);
}

TEST_F(SplineFollowerTest, HoldsASimulatedBodyAgainstGravityWhileItsVelocityCarriesItForward) {
    // A local, so it is destroyed before the fixture's World that it was built on.
    auto physics = std::make_unique<PhysicsWorld>(world);
    racer.AddComponent<SphereCollider>();
    auto& body = racer.AddComponent<Rigidbody>();
    auto& follower = racer.AddComponent<SplineFollower>();
    follower.SetSpline(&spline);
    follower.SetOffset({-1.0f, 0.25f});
    racer.SetPosition({0, 0, 5});
    double lastPercent = -1;
    for (int frame = 0; frame < 120; ++frame) {
        Vec3 v = body.Velocity();
        // Keeps x and y from the last step, so any fall speed left by gravity would carry over and
        // grow from frame to frame.
        body.SetVelocity({v.x, v.y, 8.0f});  // the racer's own forward speed, as the movement code sets it
        world.Frame(0.02f);                  // one physics step per frame
        ExpectOnSplineAt(racer, {-1.0f, 0.25f});
        EXPECT_NEAR(Dot(body.Velocity(), follower.Result().up), 0.0f, 1e-4f);  // gravity does not build up
        EXPECT_GT(follower.Result().percent, lastPercent);
        lastPercent = follower.Result().percent;
    }
    // 120 steps of 0.02 s at speed 8 come to about 19 units beyond the start at z 5, so 15 is a
    // loose lower bound.
    EXPECT_GT(racer.Position().z, 15.0f);
}
