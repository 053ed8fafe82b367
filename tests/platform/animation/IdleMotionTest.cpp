/*
 * Checks a motion that bobs and spins a visual child around the pose it started in, stepping a
 * World at 60 frames per second. Each test builds a Pickup with its settings, runs frames and
 * reads the child's local transform. The later tests put the object out of camera reach or stop
 * drawing its world, and compare it with a twin that was seen throughout. The twins must match
 * exactly once both are visible, so the motion has to follow elapsed time and not the number of
 * frames in which it was applied.
 */
#include "platform/animation/IdleMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The motion sits on the child, so the root's placement and the bobbing stay separate. The start
// pose, 0.75 up and turned by 90 degrees, is set before the first frame and is what the tests
// treat as rest.
struct Pickup {
    World world;
    SceneObject& root = world.CreateObject("Pickup");
    SceneObject& visual = world.CreateObject("Visual", &root);
    IdleMotion& motion = visual.AddComponent<IdleMotion>();

    Pickup(Vec3 spin, float height, float period) {
        root.SetPosition({3, 0, 7});
        visual.SetLocalPosition({0, 0.75f, 0});
        visual.SetLocalEulerAngles({0, 0, 90});
        motion.SetSpin(spin);
        motion.SetBobHeight(height);
        motion.SetBobPeriod(period);
    }
};

// Twice the arc cosine of the relative w gives the angle, in degrees. fabs makes q and -q count as
// the same rotation, and min keeps rounding from pushing acos out of its domain.
float AngleBetween(Quat a, Quat b) {
    Quat d = a.Inverse() * b;
    return 2.0f * std::acos(std::min(1.0f, std::fabs(d.w))) * 180.0f / kPi;
}

}  // namespace

TEST(IdleMotionTest, BobsWithinItsHeightAroundWhereItStartedAndNeverMovesItsParent) {
    Pickup p({0, 0, 0}, 0.4f, 1.0f);
    // Start values far outside the range, so the first frame replaces both. 120 frames cover two
    // full periods, enough to meet both extremes.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 120; ++i) {
        p.world.Frame(kFrame);
        float y = p.visual.LocalPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        EXPECT_FLOAT_EQ(p.visual.LocalPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(p.visual.LocalPosition().z, 0.0f);
    }
    // The height is the whole travel from bottom to top: 0.4 means 0.2 either way, from 0.55 to
    // 0.95.
    EXPECT_NEAR(highest, 0.75f + 0.2f, 0.01f);
    EXPECT_NEAR(lowest, 0.75f - 0.2f, 0.01f);
    EXPECT_EQ(p.root.Position(), (Vec3{3, 0, 7}));
}

TEST(IdleMotionTest, ComesBackToTheSameHeightEveryPeriod) {
    Pickup p({0, 0, 0}, 0.5f, 0.5f);
    p.world.Frame(kFrame);
    float first = p.visual.LocalPosition().y;
    // 30 frames are 0.5 s, one full period; the 15 further down are half of one, where the
    // distance from 0.75 changes sign.
    for (int i = 0; i < 30; ++i) p.world.Frame(kFrame);
    EXPECT_NEAR(p.visual.LocalPosition().y, first, 1e-3f);
    for (int i = 0; i < 15; ++i) p.world.Frame(kFrame);
    EXPECT_NEAR(p.visual.LocalPosition().y - 0.75f, -(first - 0.75f), 1e-3f) << "half a period later: mirrored";
}

TEST(IdleMotionTest, SpinsAtItsRateAfterItsRestRotation) {
    Pickup p({0, 90, 0}, 0, 1.0f);
    const Quat rest = Quat::Euler(0, 0, 90);
    p.world.Frame(kFrame);  // starts, then turns by one frame
    // Together with the frame above this makes 60 frames, or one second. The bob height is 0, so
    // the spin is seen alone.
    for (int i = 0; i < 59; ++i) p.world.Frame(kFrame);
    // One second at 90 degrees per second: a quarter turn about the parent's up, applied after the rest pose.
    EXPECT_NEAR(AngleBetween(p.visual.LocalRotation(), rest * Quat::Euler(0, 90, 0)), 0.0f, 0.5f);
    EXPECT_NEAR(p.visual.LocalPosition().y, 0.75f, 1e-5f);
}

TEST(IdleMotionTest, NonsenseSettingsLeaveTheObjectWhereItWas) {
    // A height that is not a number and a period of 0 must not reach the transform. NaN compares
    // unequal to everything, so the position check would catch it.
    Pickup p({0, 0, 0}, std::nanf(""), 0);
    for (int i = 0; i < 10; ++i) p.world.Frame(kFrame);
    EXPECT_EQ(p.visual.LocalPosition(), (Vec3{0, 0.75f, 0}));
    EXPECT_LT(AngleBetween(p.visual.LocalRotation(), Quat::Euler(0, 0, 90)), 0.01f);
}

TEST(IdleMotionTest, OutOfEveryCamerasReachItHoldsStillAndComesBackInStepWithOneAlwaysSeen) {
    // Two like pickups in two worlds: one always near its camera, one whose camera starts out of reach.
    Pickup seen({0, 90, 0}, 0.4f, 1.3f);
    Pickup far({0, 90, 0}, 0.4f, 1.3f);
    SceneObject& seenEye = seen.world.CreateObject("Eye");
    seenEye.AddComponent<Camera>().SetClipPlanes(0.3f, 100.0f);
    // The pickup stands at z = 7, so this eye is 10 away, within the far plane of 100. The other
    // starts 493 away and later moves to 53.
    seenEye.SetPosition({3, 0, 17});
    SceneObject& farEye = far.world.CreateObject("Eye");
    farEye.AddComponent<Camera>().SetClipPlanes(0.3f, 100.0f);
    farEye.SetPosition({3, 0, 500});
    for (int i = 0; i < 50; ++i) {
        seen.world.Frame(kFrame);
        far.world.Frame(kFrame);
        EXPECT_EQ(far.visual.LocalPosition(), (Vec3{0, 0.75f, 0})) << "frame " << i;
    }
    // Shows that the seen twin really moved; two motionless objects would pass the comparisons
    // below as well.
    EXPECT_NE(seen.visual.LocalPosition(), (Vec3{0, 0.75f, 0}));
    farEye.SetPosition({3, 0, 60});  // within reach from here on
    for (int i = 0; i < 3; ++i) {
        seen.world.Frame(kFrame);
        far.world.Frame(kFrame);
        EXPECT_EQ(far.visual.LocalPosition(), seen.visual.LocalPosition()) << "frame " << i;
        EXPECT_EQ(far.visual.LocalRotation(), seen.visual.LocalRotation()) << "frame " << i;
    }
}

TEST(IdleMotionTest, AWorldWhoseOnlyCameraIsSwitchedOffSeesEverything) {
    Pickup p({0, 0, 0}, 0.4f, 1.0f);
    SceneObject& eye = p.world.CreateObject("Eye");
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetClipPlanes(0.3f, 10.0f);
    // About 893 away with a far plane of 10, so the pickup holds still while this camera is on.
    eye.SetPosition({0, 0, 900});
    for (int i = 0; i < 10; ++i) p.world.Frame(kFrame);
    EXPECT_EQ(p.visual.LocalPosition(), (Vec3{0, 0.75f, 0}));
    // With no enabled camera left there is nothing to judge reach by, and the motion runs as if
    // seen.
    camera.SetEnabled(false);
    for (int i = 0; i < 10; ++i) p.world.Frame(kFrame);
    EXPECT_NE(p.visual.LocalPosition(), (Vec3{0, 0.75f, 0}));
}

TEST(IdleMotionTest, AWorldNothingDrawsLeavesItStillAndDrawnAgainItIsInStepWithOneAlwaysDrawn) {
    // Whatever its cameras see: an undrawn world shows nothing.
    Pickup drawn({0, 90, 0}, 0.4f, 1.3f);
    Pickup undrawn({0, 90, 0}, 0.4f, 1.3f);
    for (Pickup* p : {&drawn, &undrawn}) {
        SceneObject& eye = p->world.CreateObject("Eye");
        eye.AddComponent<Camera>().SetClipPlanes(0.3f, 100.0f);
        eye.SetPosition({3, 0, 17});
    }
    // Both eyes are 10 away and could see their pickup, so the drawn setting alone keeps this one
    // still.
    undrawn.world.SetDrawn(false);
    for (int i = 0; i < 50; ++i) {
        drawn.world.Frame(kFrame);
        undrawn.world.Frame(kFrame);
        EXPECT_EQ(undrawn.visual.LocalPosition(), (Vec3{0, 0.75f, 0})) << "frame " << i;
        EXPECT_EQ(undrawn.visual.LocalRotation(), Quat::Euler(0, 0, 90)) << "frame " << i;
    }
    EXPECT_NE(drawn.visual.LocalPosition(), (Vec3{0, 0.75f, 0}));
    undrawn.world.SetDrawn(true);
    for (int i = 0; i < 3; ++i) {
        drawn.world.Frame(kFrame);
        undrawn.world.Frame(kFrame);
        EXPECT_EQ(undrawn.visual.LocalPosition(), drawn.visual.LocalPosition()) << "frame " << i;
        EXPECT_EQ(undrawn.visual.LocalRotation(), drawn.visual.LocalRotation()) << "frame " << i;
    }
}
