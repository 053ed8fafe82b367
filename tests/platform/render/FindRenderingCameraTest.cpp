/*
 * Checks which camera a world renders with, and which virtual camera the brain follows, as depths,
 * priorities and active states change. Changes of depth, enabling and activity are checked with no
 * frame in between, while destruction and the brain's choice are checked after a world frame. Each
 * test changes one world step by step, so a later expectation rests on the steps before it.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VirtualCameraBrain.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Cameras are found without walking the scene, yet the answer must be the walk's: the deepest active, enabled
// camera, the first in scene order on a tie, whatever order the cameras woke in.
TEST(FindRenderingCameraTest, GivesTheDeepestActiveEnabledCameraOfItsOwnWorld) {
    World world;
    EXPECT_EQ(FindRenderingCamera(world), nullptr);
    Camera& low = world.CreateObject("Low").AddComponent<Camera>();
    Camera& high = world.CreateObject("High").AddComponent<Camera>();
    high.SetDepth(2);
    EXPECT_EQ(FindRenderingCamera(world), &high);

    // `low` keeps its default depth, which must lie between -1 and 2 for these checks to hold.
    high.SetDepth(-1);
    EXPECT_EQ(FindRenderingCamera(world), &low) << "a depth change alone is seen";
    high.SetDepth(2);
    high.SetEnabled(false);
    EXPECT_EQ(FindRenderingCamera(world), &low) << "a disabled camera does not draw";
    high.SetEnabled(true);
    SceneObject& parent = world.CreateObject("Rig");
    // The camera's own object stays active throughout; it drops out through its parent alone.
    high.Owner().SetParent(&parent);
    parent.SetActive(false);
    EXPECT_EQ(FindRenderingCamera(world), &low) << "nor one under an inactive parent";
    parent.SetActive(true);
    EXPECT_EQ(FindRenderingCamera(world), &high);

    World other;
    Camera& elsewhere = other.CreateObject("Elsewhere").AddComponent<Camera>();
    elsewhere.SetDepth(10);
    EXPECT_EQ(FindRenderingCamera(world), &high) << "another world's camera is not this world's";
    EXPECT_EQ(FindRenderingCamera(other), &elsewhere);

    // Destroying the parent takes the child camera with it. The frame runs before the check so
    // that the destruction has taken effect.
    world.Destroy(&parent);
    world.Frame(kFrame);
    EXPECT_EQ(FindRenderingCamera(world), &low) << "a destroyed camera is gone";
}

TEST(FindRenderingCameraTest, ATieGoesToTheFirstInSceneOrderNotTheFirstAwake) {
    World world;
    SceneObject& first = world.CreateObject("First");
    // Made inactive before the camera is added, so `early` does not wake until the object is
    // activated below.
    first.SetActive(false);
    Camera& early = first.AddComponent<Camera>();
    Camera& late = world.CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(FindRenderingCamera(world), &late);
    first.SetActive(true);  // wakes after `late`, but comes first in the scene
    EXPECT_EQ(FindRenderingCamera(world), &early);
    late.SetDepth(1);
    EXPECT_EQ(FindRenderingCamera(world), &late);
}

TEST(FindRenderingCameraTest, BrainTakesTheFirstRigInSceneOrderOnATie) {
    World world;
    VirtualCameraBrain brain{world};
    SceneObject& eye = world.CreateObject("Eye");
    eye.AddComponent<Camera>();
    SceneObject& target = world.CreateObject("Target");
    SceneObject& front = world.CreateObject("Front");
    front.SetActive(false);
    auto& frontRig = front.AddComponent<VirtualCamera>();
    frontRig.SetFollow(&target);
    // The two rigs sit on opposite sides of the target, so the sign of the eye's z tells which one
    // it follows.
    frontRig.SetFollowOffset({0, 0, 5});
    auto& backRig = world.CreateObject("Back").AddComponent<VirtualCamera>();
    backRig.SetFollow(&target);
    backRig.SetFollowOffset({0, 0, -5});
    world.Frame(kFrame);
    EXPECT_EQ(brain.LiveCamera(), &backRig) << "the only live rig";
    front.SetActive(true);
    world.Frame(kFrame);
    EXPECT_EQ(brain.LiveCamera(), &frontRig) << "equal priorities: the first in scene order";
    backRig.SetPriority(frontRig.Priority() + 1);
    world.Frame(kFrame);
    EXPECT_EQ(brain.LiveCamera(), &backRig);
    // The target is at the origin and the back rig's offset is -5, so the eye must be within 1 of
    // z = -5; the front rig would put it near +5.
    EXPECT_GT(eye.Position().z, -6.0f);
    EXPECT_LT(eye.Position().z, -4.0f) << "the eye sits at the live rig";
}

}  // namespace
