/*
 * Checks how the player's racer turns drags, speed limits and car parts into motion. On foot a
 * drag shifts the spline follower's offset, while with a completed car it moves the rigid body
 * directly, and several tests cover the switch between the two. Each test builds a RaceScene,
 * starts the race in most cases, forces a velocity, offset or rotation and then steps a frame or a
 * drag to see what the movement code makes of it. Config values that a test changes are set before
 * the race starts.
 */
#include "racers/PlayerMovement.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "platform/reflect/FieldAccess.h"
#include "tests/racers/RaceSceneFixture.h"
#include "vehicle/CarBody.h"

using GameAssets::Scripts::GameConfigs;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using race_test::Placement;
using race_test::RaceScene;

namespace {

// One drag on foot: the offset before it, the drag itself and the offset it must lead to.
struct SteeringCase {
    const char* name;
    float k;  // horizontalMovementSpeed
    Vec2 startOffset;
    Vec2 drag;
    Vec2 expectedOffset;
};

}  // namespace

TEST(PlayerMovementTest, OnFootTheDragMovesTheFollowerOffsetTowardTheClampedTarget) {
    // The cases follow one rule: the target is start plus drag, with x held within 13 either way
    // and y at 0, and the offset covers the share k of the way, at most all of it. A drag of 20
    // from 0 gives target 13 and, at k 0.1, an offset of 1.3. Starting at 15 with no sideways drag
    // gives target 13 and, at k 0.5, an offset of 14.
    const SteeringCase cases[] = {
        {"small step at k 0.1", 0.1f, {0, 0}, {10, 0}, {1, 0}},
        {"target clamped to 13 before easing", 0.1f, {0, 0}, {20, 0}, {1.3f, 0}},
        {"k of 1 applies the whole step", 1.0f, {0, 0}, {100, 0}, {13, 0}},
        {"the default 10 behaves as 1", 10.0f, {0, 0}, {-100, 0}, {-13, 0}},
        {"vertical drag pulls the vertical offset toward 0", 0.5f, {0, 2}, {0, 10}, {0, 1}},
        {"a position beyond the limit is pulled toward it", 0.5f, {15, 0}, {0, 4}, {14, 0}},
    };
    for (const SteeringCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaceScene race({});
        EXPECT_TRUE(platform::FieldAccess(*race.configs).Set("horizontalMovementSpeed", c.k).Ok());
        race.StartRace();
        // The starting offset is set after the race begins, so the drag is the next thing to act
        // on it.
        race.Follower().SetOffset(c.startOffset);
        race.Drag(c.drag);
        EXPECT_NEAR(race.Follower().Offset().x, c.expectedOffset.x, 1e-5f);
        EXPECT_NEAR(race.Follower().Offset().y, c.expectedOffset.y, 1e-5f);
        EXPECT_NEAR(race.player->Owner().Position().x, c.expectedOffset.x, 1e-4f);  // the follower places the racer
    }
}

TEST(PlayerMovementTest, DrivingTheDragMovesTheBodysWorldXUpToTheLimit) {
    RaceScene race({});
    race.StartRace();
    // Calling the handler directly switches to driving without any parts on the track.
    race.movement->OnCarCompleted();
    // One unit short of the limit, so the drag of 5 would overshoot it if the target were not
    // clamped. Clamping before easing means the body cannot pass 13 whatever the gain.
    race.Body().SetPosition({12, 0, race.Z()});
    race.Drag({5, 0});
    // The target 12 + 5 is clamped to the limit 13 before the shipped gain k moves the body that share of the way.
    const float k = std::min(1.0f, race.configs->HorizontalMovementSpeed());
    EXPECT_FLOAT_EQ(race.Body().Position().x, 12 + (13 - 12) * k);
    EXPECT_FLOAT_EQ(race.Follower().Offset().x, 0);  // the follower is off and untouched
}

TEST(PlayerMovementTest, WithoutADragNothingMovesSideways) {
    RaceScene race({});
    race.StartRace();
    // The height of 0.5 matters: a drag pulls it toward 0, so its staying put shows that the whole
    // sideways step is skipped without one.
    race.Follower().SetOffset({3, 0.5f});
    race.Run(0.5f);
    EXPECT_EQ(race.Follower().Offset(), Vec2(3, 0.5f));
}

// The lean overwrites one quaternion component and leaves the others as they were, so the result
// is not normalised. A sideways drag of 0.5 is cut to the limit 0.2, while -0.05 lies within it
// and passes unchanged. The vertical drag of 3 has no effect.
TEST(PlayerMovementTest, TheLeanTargetTakesTheClampedDragAsItsRawYComponent) {
    // Pitch and roll together already give this rotation a small y component, about 0.004 in size.
    // The last check therefore shows that no drag sets y to 0 and does not merely keep it.
    const Quat q = Quat::Euler(10, 0, 5);
    const Quat right = PlayerMovement::LeanTarget(q, {0.5f, 3}, 0.2f);
    EXPECT_FLOAT_EQ(right.y, 0.2f);
    EXPECT_EQ(Vec3(right.x, right.z, right.w), Vec3(q.x, q.z, q.w));
    EXPECT_FLOAT_EQ(PlayerMovement::LeanTarget(q, {-0.05f, 0}, 0.2f).y, -0.05f);
    EXPECT_FLOAT_EQ(PlayerMovement::LeanTarget(q, {}, 0.2f).y, 0);
}

TEST(PlayerMovementTest, TheCrewRootLeansIntoTheDragAndEasesBackWithout) {
    RaceScene race({});
    // At a tilt speed of 1 the root reaches its target within one frame, so the result can be
    // compared without tracing the easing.
    EXPECT_TRUE(platform::FieldAccess(*race.configs).Set("tiltSpeed", 1.0f).Ok());
    race.StartRace();
    race.Drag({0.5f, 0});
    const Quat leaned = race.movement->Root()->LocalRotation();
    // The raw target has y 0.2 and w 1, which is longer than a unit quaternion. Dividing by its
    // length, about 1.02, gives y near 0.196 and w near 0.981.
    const float n = std::sqrt(1 + 0.2f * 0.2f);
    EXPECT_NEAR(leaned.y, 0.2f / n, 1e-6f);
    EXPECT_NEAR(leaned.w, 1 / n, 1e-6f);
    race.Frame();  // no drag: the target's y is 0 again
    EXPECT_NEAR(race.movement->Root()->LocalRotation().y, 0, 1e-6f);
}

TEST(PlayerMovementTest, WalkingSpeedIsClampedToTheWalkingBounds) {
    // Pairs of the speed before and after one frame. The bounds are 5 and 10: values outside jump
    // straight to the nearer one, and 7 is left alone.
    const std::pair<float, float> cases[] = {{3, 5}, {12, 10}, {7, 7}, {0, 5}};
    for (auto [before, after] : cases) {
        SCOPED_TRACE(before);
        RaceScene race({});
        race.StartRace();
        // Set after the start, because starting the race already pushes the racer to the minimum
        // speed and would hide the value under test.
        race.Body().SetVelocity({0, 0, before});
        race.Frame();
        EXPECT_FLOAT_EQ(race.Body().Velocity().z, after);
    }
}

TEST(PlayerMovementTest, AtRestTheRacerIsPushedToTheMinimumWalkingSpeedAtTheStart) {
    RaceScene race({});
    // Time passes before the start to show that waiting alone does not release the body.
    race.Run(0.5f);
    EXPECT_TRUE(race.Body().IsKinematic());
    race.StartRace();
    EXPECT_FALSE(race.Body().IsKinematic());
    EXPECT_FLOAT_EQ(race.Body().Velocity().z, 5);
}

// A car outside its speed range closes 0.005 of the gap per frame and does not jump to the bound
// as a walker does. With a range of 30 to 70, a speed of 5 is 25 short and gains 0.125.
TEST(PlayerMovementTest, TheCarGainsItsAccelerationShareOfTheGapPerFrame) {
    RaceScene race({{"Tire", race_test::kTire, 0, 6}, {"CarBody", race_test::kCarBody, 0, 12}});
    race.StartRace();
    ASSERT_TRUE(race.RunUntil([&] { return race.movement->IsCarCompleted(); }, 5));
    race.Run(0.2f);
    race.Body().SetVelocity({0, 0, 5});
    race.Frame();
    EXPECT_FLOAT_EQ(race.Body().Velocity().z, 5.125f);
    race.Body().SetVelocity({0, 0, 90});
    race.Frame();
    EXPECT_FLOAT_EQ(race.Body().Velocity().z, 90 - 20 * 0.005f);  // above the range it loses a share of the excess
}

// The bounds are worked out during a driving frame, so one frame has to run after completing the
// car, and again after the pickup, before they can be read. The paramotor adds 10 to both ends.
TEST(PlayerMovementTest, APickedUpParamotorRaisesTheCarBoundsOnTheNextDrivingFrame) {
    RaceScene race({{"Tire", race_test::kTire, 0, 6},
                    {"CarBody", race_test::kCarBody, 0, 12},
                    {"Paramotor", race_test::kParamotor, 0, 30}});
    race.StartRace();
    ASSERT_TRUE(race.RunUntil([&] { return race.movement->IsCarCompleted(); }, 5));
    race.Frame();
    EXPECT_FLOAT_EQ(race.movement->CarMinSpeed(), 30);
    EXPECT_FLOAT_EQ(race.movement->CarMaxSpeed(), 70);
    ASSERT_TRUE(race.RunUntil([&] { return race.player->IsHaveParamotor(); }, 10));
    race.Frame();
    EXPECT_FLOAT_EQ(race.movement->CarMinSpeed(), 40);
    EXPECT_FLOAT_EQ(race.movement->CarMaxSpeed(), 80);
}

TEST(PlayerMovementTest, ACarBodyWithoutTiresIsCarriedAtWalkingSpeed) {
    RaceScene race({{"CarBody", race_test::kCarBody, 0, 8}});
    race.StartRace();
    ASSERT_TRUE(race.RunUntil([&] { return race.player->CurrentCarBody() != nullptr; }, 5));
    // A speed of 20 tells the two modes apart: walking cuts it to 10 at once, whereas a driven car
    // would be eased up toward its minimum of 30.
    race.Body().SetVelocity({0, 0, 20});
    race.Frame();
    EXPECT_FLOAT_EQ(race.Body().Velocity().z, 10);
    EXPECT_FALSE(race.movement->IsCarCompleted());
}

TEST(PlayerMovementTest, DrivingHoldsTheCarLevelAndStopsItsSpin) {
    RaceScene race({{"Tire", race_test::kTire, 0, 6}, {"CarBody", race_test::kCarBody, 0, 12}});
    race.StartRace();
    ASSERT_TRUE(race.RunUntil([&] { return race.movement->IsCarCompleted(); }, 5));
    // Tilts and turns the car far from level, and gives it spin on three axes, so that both
    // corrections have something to undo.
    race.Body().SetRotation(Quat::Euler(-20, 30, 0));
    race.Body().SetAngularVelocity({1, 2, 3});
    // Called directly and without a frame, so that exactly one easing step is measured.
    race.movement->ClampRigidbodyRotation();
    // Read as 340 degrees the pitch clamps to the upper bound, and the target has no yaw: the body eases toward it.
    const Quat expected = platform::Nlerp(Quat::Euler(-20, 30, 0), Quat::Euler(0.1f, 0, 0), 0.1f);
    EXPECT_NEAR(platform::Angle(race.Body().Rotation(), expected), 0, 1e-3f);
    // The spin is removed in full by a single call, unlike the rotation, which moves a tenth of
    // the way.
    EXPECT_EQ(race.Body().AngularVelocity(), Vec3());
    // Repeating the small step over three seconds of driving must bring the car close to level.
    // The angles are printed if it does not.
    race.Run(3);
    const Vec3 e = race.player->Owner().EulerAngles();
    EXPECT_NEAR(platform::Angle(race.Body().Rotation(), Quat::Euler(0.1f, 0, 0)), 0, 0.5f) << e.x << " " << e.y;
}

// Completing the car turns the follower off and the car's collider on, and dropping the tires
// reverses both. The handlers are called directly, so each switch is checked without a frame in
// between.
TEST(PlayerMovementTest, CompletingTheCarSwitchesToTheRigidBodyAndDroppingTiresBack) {
    RaceScene race({});
    race.StartRace();
    auto* carCollider = race.player->Owner().Find("CarCollider")->GetComponent<platform::Collider>();
    ASSERT_NE(carCollider, nullptr);
    EXPECT_FALSE(carCollider->Enabled());
    race.movement->OnCarCompleted();
    EXPECT_TRUE(race.movement->IsCarCompleted());
    EXPECT_FALSE(race.Follower().Enabled());
    EXPECT_TRUE(carCollider->Enabled());
    EXPECT_EQ(race.Body().CenterOfMass(), Vec3(0, 0.4f, 0));
    // The body and the follower are given different x values on purpose. Dropping the tires must
    // take x from the body and keep the follower's own height.
    race.Body().SetPosition({-4, 0, race.Z()});
    race.Follower().SetOffset({0, 0.25f});
    race.movement->OnDropTires();
    EXPECT_FALSE(race.movement->IsCarCompleted());
    EXPECT_TRUE(race.Follower().Enabled());
    EXPECT_FALSE(carCollider->Enabled());
    EXPECT_EQ(race.Follower().Offset(), Vec2(-4, 0.25f));  // continues on foot where the car was
    // The centre of mass set for the car stays in place on foot and is not put back.
    EXPECT_EQ(race.Body().CenterOfMass(), Vec3(0, 0.4f, 0));
}

// Two scenes cover the two ends: one that has not started, where a moving finger must change
// nothing, and one that has ended, where offset and lean must stay frozen even after another
// start.
TEST(PlayerMovementTest, NothingIsSteeredBeforeTheStartNorAfterTheEnd) {
    RaceScene idle({});
    idle.Find("StartScreen")->SetActive(false);  // so that touching does not start the race
    const Quat lean = idle.movement->Root()->LocalRotation();
    idle.Touch().PressFinger(0, {360, 640});
    idle.Frame();
    for (int i = 0; i < 5; ++i) {
        // The finger moves 4 pixels per frame, from 364 to 380, so there is real drag input for
        // the movement code to ignore.
        idle.Touch().MoveFinger(0, {360.0f + 4.0f * static_cast<float>(i + 1), 640});
        idle.Frame();
    }
    // Confirms that the touch did not start the race, without which the checks below would prove
    // nothing.
    EXPECT_FALSE(idle.manager->IsGameStarted());
    EXPECT_EQ(idle.Follower().Offset(), Vec2(0, 0));
    EXPECT_EQ(idle.movement->Root()->LocalRotation(), lean);
    EXPECT_EQ(idle.Body().Velocity(), Vec3());

    RaceScene ended({});
    ended.StartRace();
    // A drag during play moves the offset away from 0, so that a later change in either direction
    // would show.
    ended.Drag({4, 0});
    ended.manager->LoseGame();
    // Read after the race has ended, so the drags that follow are compared with the frozen state.
    const Vec2 offset = ended.Follower().Offset();
    const Quat leanAtEnd = ended.movement->Root()->LocalRotation();
    ended.Drag({4, 0});
    ended.Drag({4, 0});
    EXPECT_EQ(ended.Follower().Offset(), offset);
    EXPECT_EQ(ended.movement->Root()->LocalRotation(), leanAtEnd);
    // A later start makes the body dynamic again but does not bring the tick back.
    ended.manager->StartGame();
    EXPECT_FALSE(ended.Body().IsKinematic());
    // The body is dynamic once more, yet the drag has no effect, so steering does not depend on
    // the body's state alone.
    ended.Drag({4, 0});
    EXPECT_EQ(ended.Follower().Offset(), offset);
}
