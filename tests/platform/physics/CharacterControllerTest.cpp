/*
 * Checks how a character controller moves: falling, sliding along a wall, skipping tiny motions,
 * passing through triggers, and moving with no physics world at all. Move takes effect at once and
 * returns collision flags, so the tests call it without stepping the world, except where trigger
 * callbacks are wanted.
 */
#include "platform/physics/CharacterController.h"

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestWorld.h"

using physics_test::For;
using physics_test::Log;
using physics_test::PhysicsTest;
using platform::CharacterController;
using platform::SceneObject;
using platform::Vec3;

namespace {

// A 2 m capsule standing on the ground at the origin, a wall whose face is at x = 2.
class CharacterControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        Ground();
        // Centre 2.5 less half the width of 1 gives the face at x = 2. The 40 along z leaves room
        // for the 6 units of the slide.
        Box("Wall", {2.5f, 2, 0}, {1, 4, 40});
        SceneObject& o = world.CreateObject("Hero");
        o.SetPosition({0, 1.05f, 0});
        controller = &o.AddComponent<CharacterController>();
        Steps(1);
    }
    CharacterController* controller = nullptr;
};

}  // namespace

TEST_F(CharacterControllerTest, FallsToTheGroundAndStandsOnIt) {
    controller->Owner().SetPosition({0, 3, 0});
    int flags = 0;
    // Thirty moves ask for 6 units down with only about 2 free, so the later ones press on the
    // ground and flags keeps the last contact.
    for (int i = 0; i < 30; ++i) flags = controller->Move({0, -0.2f, 0});
    EXPECT_TRUE(flags & platform::kCollidedBelow);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(controller->Owner().Position().y, 1.0f + controller->SkinWidth(), 0.02f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallAndStaysGrounded) {
    for (int i = 0; i < 60; ++i) {
        const int flags = controller->Move(Vec3{0.1f, -0.05f, 0.1f});
        EXPECT_TRUE(flags & platform::kCollidedBelow) << i;
        EXPECT_TRUE(controller->IsGrounded()) << i;
    }
    // Sixty moves ask for 6 units along x and z: x stops a radius of 0.5 plus the skin before the
    // wall, z gets its full 6.
    const Vec3 p = controller->Owner().Position();
    EXPECT_NEAR(p.x, 2.0f - 0.5f - controller->SkinWidth(), 0.02f) << "stopped by the wall";
    EXPECT_NEAR(p.z, 6.0f, 0.05f) << "the blocked part of the motion became a slide, the rest kept";
    EXPECT_NEAR(p.y, 1.0f + controller->SkinWidth(), 0.03f);
    EXPECT_TRUE(controller->LastCollisionFlags() & platform::kCollidedSides);
}

TEST_F(CharacterControllerTest, TinyMotionsAreSkippedAndHorizontalOnesLeaveTheGroundFlag) {
    controller->Move({0, -0.2f, 0});
    ASSERT_TRUE(controller->IsGrounded());
    const Vec3 before = controller->Owner().Position();
    controller->Move({0.0001f, 0, 0});
    EXPECT_EQ(controller->Owner().Position(), before);
    EXPECT_TRUE(controller->IsGrounded());
    // Without a downward part the motion never touches the ground, so no flag is returned.
    EXPECT_EQ(controller->Move({0.5f, 0, 0}), platform::kCollidedNone);
    EXPECT_FALSE(controller->IsGrounded()) << "ground contact comes from the last motion only";
}

TEST_F(CharacterControllerTest, EntersTriggersAndIgnoresThemForMovement) {
    SceneObject& zone = Box("Zone", {0, 1, 3}, {2, 2, 2}, true);
    Record(zone);
    for (int i = 0; i < 30; ++i) {
        controller->Move({0, -0.05f, 0.1f});
        Steps(1);
    }
    EXPECT_NEAR(controller->Owner().Position().z, 3.0f, 0.01f) << "a trigger does not block";
    // Thirty moves of 0.1 end at the zone's centre, so no Exit is due.
    EXPECT_EQ(For(log, "Zone"), (Log{"Zone TriggerEnter Hero", "Zone TriggerStay Hero"}));
}

TEST(CharacterControllerWithoutPhysicsTest, MovesFreely) {
    platform::World world;
    auto& controller = world.CreateObject("Hero").AddComponent<CharacterController>();
    EXPECT_EQ(controller.Move({1, -1, 0}), platform::kCollidedNone);
    EXPECT_EQ(controller.Owner().Position(), (Vec3{1, -1, 0}));
    EXPECT_FALSE(controller.IsGrounded());
}
