/*
 * Checks that a virtual camera follows and looks at a target and that the brain passes the result
 * to the rendering camera. The rig object holds the virtual camera, a separate object holds the
 * real one, and world.Frame advances both. Tests set offsets, damping, noise, priority or a state
 * view, run frames and compare positions with worked-out values. Shake is added to the rendering
 * camera alone, so the rig stays a steady reference.
 */
#include "platform/render/VirtualCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraNoise.h"
#include "platform/render/VirtualCameraBrain.h"

using namespace platform;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class VirtualCameraTest : public ::testing::Test {
protected:
    // With the target at (0, 1, 0) these offsets put the rig at (0, 6, -9) and its aim at (0, 2,
    // 6).
    VirtualCameraTest() {
        target.SetPosition({0, 1, 0});
        vcam.SetFollow(&target);
        vcam.SetLookAt(&target);
        vcam.SetFollowOffset({0, 5, -9});
        vcam.SetLookAtOffset({0, 1, 6});
    }
    // Members are built in this order: the brain takes the world, and each component is added to
    // the object declared just before it.
    World world;
    VirtualCameraBrain brain{world};
    SceneObject& target = world.CreateObject("Player");
    SceneObject& rig = world.CreateObject("Rig");
    VirtualCamera& vcam = rig.AddComponent<VirtualCamera>();
    SceneObject& eye = world.CreateObject("MainCamera");
    Camera& camera = eye.AddComponent<Camera>();
};

TEST_F(VirtualCameraTest, FirstUpdateJumpsBehindAndAboveTheTargetAndLooksAhead) {
    world.Frame(1.0f / 60.0f);
    ExpectNear(rig.Position(), {0, 6, -9});
    ExpectNear(eye.Position(), {0, 6, -9});
    // Looking at (0, 2, 6) from (0, 6, -9): forward and down.
    Vec3 forward = eye.Forward();
    Vec3 expected = (Vec3{0, 2, 6} - Vec3{0, 6, -9}).Normalized();
    ExpectNear(forward, expected);
}

TEST_F(VirtualCameraTest, DampingEasesTowardAMovingTarget) {
    vcam.SetDamping({0.5f, 0.5f, 0.5f});
    world.Frame(1.0f / 60.0f);
    target.SetPosition({0, 1, 10});
    world.Frame(1.0f / 60.0f);
    // The rig's goal is now (0, 6, 1), so after one frame z must lie between -9 and 1.
    float z = rig.Position().z;
    EXPECT_GT(z, -9.0f);
    EXPECT_LT(z, 1.0f) << "one frame closes only part of the gap";
    // Ten seconds, twenty times the damping of 0.5, is enough to settle.
    for (int i = 0; i < 600; ++i) world.Frame(1.0f / 60.0f);
    ExpectNear(rig.Position(), {0, 6, 1});
}

TEST_F(VirtualCameraTest, ZeroDampingIsRigid) {
    vcam.SetDamping({0, 0, 0});
    world.Frame(1.0f / 60.0f);
    target.SetPosition({3, 1, 20});
    world.Frame(1.0f / 60.0f);
    ExpectNear(rig.Position(), {3, 6, 11});
}

TEST_F(VirtualCameraTest, NoiseGainIsReadAndWrittenThroughTheStage) {
    EXPECT_EQ(vcam.Noise(), nullptr);
    vcam.SetNoiseAmplitudeGain(3);  // no stage: nothing to write, nothing fails
    EXPECT_EQ(vcam.NoiseAmplitudeGain(), 0);
    auto& noise = rig.AddComponent<CameraNoise>();
    EXPECT_EQ(vcam.Noise(), &noise);
    vcam.SetNoiseAmplitudeGain(1.5f);
    EXPECT_EQ(noise.AmplitudeGain(), 1.5f);
    noise.SetAmplitudeGain(0.25f);
    EXPECT_EQ(vcam.NoiseAmplitudeGain(), 0.25f);
}

TEST_F(VirtualCameraTest, ShakeMovesTheRenderingCameraButNotTheRig) {
    vcam.SetDamping({0, 0, 0});
    auto& noise = rig.AddComponent<CameraNoise>();
    world.Frame(1.0f / 60.0f);
    ExpectNear(eye.Position(), rig.Position(), 1e-5f);
    vcam.SetNoiseAmplitudeGain(1);
    // The largest distance over 30 frames is kept, because the shake in a single frame may be
    // close to zero.
    float moved = 0;
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0f / 60.0f);
        ExpectNear(rig.Position(), {0, 6, -9});
        moved = std::max(moved, Distance(eye.Position(), rig.Position()));
    }
    EXPECT_GT(moved, 0.01f);
    vcam.SetNoiseAmplitudeGain(0);
    world.Frame(1.0f / 60.0f);
    ExpectNear(eye.Position(), rig.Position(), 1e-5f);
    (void)noise;
}

TEST_F(VirtualCameraTest, BrainPicksTheHighestPriority) {
    SceneObject& other = world.CreateObject("Overview");
    auto& overview = other.AddComponent<VirtualCamera>();
    overview.SetFollow(&target);
    overview.SetFollowOffset({0, 40, 0});
    overview.SetPriority(5);
    // The fixture's camera keeps its default priority, which for this test must win against 5 and
    // lose against 20.
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(brain.LiveCamera(), &vcam);
    ExpectNear(eye.Position(), {0, 6, -9});
    overview.SetPriority(20);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(brain.LiveCamera(), &overview);
    ExpectNear(eye.Position(), {0, 41, 0});
    // An inactive object's camera no longer takes part, although its priority is still the higher
    // one.
    other.SetActive(false);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(brain.LiveCamera(), &vcam);
}

// While the rig's animator plays a state with a view, the view's offsets apply and it circles the target.
TEST_F(VirtualCameraTest, StateViewAppliesWhileItsAnimatorStatePlays) {
    vcam.SetDamping({0, 0, 0});
    auto& controller = world.Assets().Create<AnimatorController>("CameraAnimator");
    AnimatorLayer& layer = controller.AddLayer("Base");
    AnimatorState idle, success;
    idle.name = "Idle";
    success.name = "Success";
    layer.states = {idle, success};
    auto& animator = rig.AddComponent<Animator>();
    animator.SetController(&controller);
    CameraStateView view;
    view.state = "Success";
    view.followOffset = {0, 3, 7};
    view.lookAtOffset = {0, 1, 0};
    view.orbitDegreesPerSecond = 90;
    vcam.AddStateView(view);
    world.Frame(1.0f / 60.0f);
    ExpectNear(rig.Position(), {0, 6, -9});
    animator.Play("Success");
    // A frame of zero length lets the state change take effect without any turning: (0, 1, 0) +
    // (0, 3, 7) = (0, 4, 7).
    world.Frame(0);
    ExpectNear(rig.Position(), {0, 4, 7});
    world.Frame(1.0f);  // a quarter turn about the target
    Vec3 flat = rig.Position() - target.Position();
    EXPECT_NEAR(std::sqrt(flat.x * flat.x + flat.z * flat.z), 7, 1e-3);
    // 90 degrees moves the 7 units from z to x; the absolute value leaves the direction of the
    // turn open.
    EXPECT_NEAR(std::fabs(flat.x), 7, 1e-2);
    // The view's look-at offset puts the aim at (0, 1, 0) + (0, 1, 0) = (0, 2, 0).
    Vec3 toTarget = (Vec3{0, 2, 0} - rig.Position()).Normalized();
    ExpectNear(rig.Forward(), toTarget);
}

}  // namespace
