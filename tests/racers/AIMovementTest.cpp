/*
 * Checks how an AI racer steers and how it keeps its distance from the player. Apart from the
 * rounding test, each test fills a RaceSetup, builds a scene from it and reads back the offset,
 * lean, speed bounds or the list of band reactions. StartRace already runs the first movement
 * step, so many results are read straight after it. Sideways movement follows the nearest
 * interactable, while the band slows an AI that is too far ahead and boosts one that is too far
 * behind. The player is placed at x = -12 to stay out of the AI's search box.
 */
#include "racers/AIMovement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "tests/racers/AIRaceFixture.h"
#include "vehicle/CarBody.h"

using ai_test::AIRaceScene;
using ai_test::RaceSetup;
using platform::Quat;
using platform::SceneObject;
using race_test::kCone;
using race_test::kTire;
using A = AIReaction;
using Reactions = std::vector<AIReaction>;

namespace {

/// The AI's speed bounds as (car min, car max, walk min, walk max).
std::vector<float> Bounds(const AIMovement& m) {
    return {m.CarMinSpeed(), m.CarMaxSpeed(), m.WalkMinSpeed(), m.WalkMaxSpeed()};
}

}  // namespace

TEST(AIMovementTest, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float v;
        float rounded;
    };
    // The ties tell this rule from ordinary rounding: 2.5 goes down to 2 while 3.5 goes up to 4.
    // For -0.5 a negative zero would pass as well, since it compares equal to 0.
    for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0}, Case{2.4f, 2}, Case{-2.5f, -2}, Case{-1.5f, -2},
                          Case{0.5f, 0}, Case{1.5f, 2}, Case{2.6f, 3}, Case{-2.6f, -3}, Case{13.0f, 13}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(AIMovement::RoundHalfToEven(c.v), c.rounded);
    }
}

TEST(AIMovementTest, TheSearchFindsTheNearestInteractableInTheBoxAndQueryOrderBreaksTies) {
    struct Case {
        std::string what;
        std::vector<race_test::Placement> items;
        std::string expected;  ///< empty: nothing found
    };
    // An item is given as name, kind, x and z. The last two rows hold the same pair at x = -2 and
    // x = 2 in opposite order, so the distances are equal and the listing decides: a later item
    // must be strictly nearer to replace an earlier one.
    const std::vector<Case> cases = {
        {"empty box", {}, ""},
        {"beyond the box ahead", {{"Far", kTire, 0, 30}}, ""},
        {"beside the box", {{"Wide", kTire, 8, 5}}, ""},
        {"one pickup", {{"Tire", kTire, 1, 6}}, "Tire"},
        {"the nearer of two", {{"Farther", kTire, 0, 9}, {"Nearer", kTire, 1, 4}}, "Nearer"},
        {"an obstacle counts like a pickup", {{"Tire", kTire, 0, 9}, {"Cone", kCone, 0, 3}}, "Cone"},
        {"equal distances: the first listed", {{"Left", kTire, -2, 6}, {"Right", kTire, 2, 6}}, "Left"},
        {"equal distances, listed the other way", {{"Right", kTire, 2, 6}, {"Left", kTire, -2, 6}}, "Right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceSetup setup;
        setup.items = c.items;
        setup.playerX = -12;  // out of the AI's box
        AIRaceScene race(setup);
        ASSERT_NE(race.aiMovement, nullptr);
        race.Frame();
        // The race has not been started, so the AI is still at its starting place when the search
        // is called directly.
        SceneObject* found = race.aiMovement->GetNearestInteractable();
        EXPECT_EQ(found ? found->Name() : "", c.expected);
    }
}

TEST(AIMovementTest, TheSidewaysStepAndTheLeanFollowTheRoundedLaneOfTheTarget) {
    struct Case {
        std::string what;
        float aiX;
        float targetX;  ///< no target when NaN
        float offsetAfter;
        bool leanHeld;  ///< the lean target is the current lean
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    // Lanes decide whether to step, but the step itself uses the unrounded x. An AI at 1.4 is in
    // lane 1 and a target at 2.5 in lane 2, so the offset becomes 1.4 + 2.5 = 3.9; 12 + 11 = 23 is
    // cut to 13. An empty box counts as a target at 0: from lane 3 the lean changes, but adding 0
    // leaves the offset at 3.
    const std::vector<Case> cases = {
        // 2.5 and 2.4 both round to 2: no step, no change of lean.
        {"2.5 vs 2.4", 2.4f, 2.5f, 2.4f, true},
        // Different lanes: the target's world x is added as it is (k = 1 with the default speed of 10).
        {"2.5 vs 1.4", 1.4f, 2.5f, 3.9f, false},
        {"3.6 vs 3.5 (both 4)", 3.5f, 3.6f, 3.5f, true},
        {"clamped to the limit", 12.0f, 11.0f, 13.0f, false},
        {"empty box, AI in lane 0", 0.4f, none, 0.4f, true},
        {"empty box, AI in lane 3", 3.0f, none, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceSetup setup;
        setup.playerX = -12;
        setup.aiX = c.aiX;
        setup.configs = ai_test::NoBand();
        // NaN is not equal even to itself, so the "no target" mark has to be tested with isnan.
        if (!std::isnan(c.targetX)) setup.items = {{"Target", kTire, c.targetX, 6}};
        AIRaceScene race(setup);
        ASSERT_NE(race.aiMovement, nullptr);
        SceneObject* root = race.aiMovement->Root();
        // A unit rotation about y, as 0.1 squared plus 0.99498744 squared is 1. Starting from a
        // lean other than zero lets a held lean be told from one that was reset.
        const Quat leaned = Quat{0, 0.1f, 0, 0.99498744f};
        root->SetLocalRotation(leaned);
        race.StartRace();
        ASSERT_GT(race.AiBody().Velocity().z, 0.0f);  // the first step ran
        EXPECT_FLOAT_EQ(race.AiFollower().Offset().x, c.offsetAfter);
        const Quat now = root->LocalRotation();
        if (c.leanHeld) {
            EXPECT_FLOAT_EQ(now.y, leaned.y);
        } else {
            const float bound = race.configs->TiltClampedAngle();
            // The clamped target x is used directly as the quaternion's y component, not as an
            // angle. With the default bound and tilt speed, both 0.2, a target at 2.5 gives 0.2,
            // and the blend moves y from 0.1 to about 0.12 before normalising.
            const float c2 = std::isnan(c.targetX) ? 0.0f : std::clamp(c.targetX, -bound, bound);
            const Quat expected =
                platform::Nlerp(leaned, Quat{leaned.x, c2, leaned.z, leaned.w}, race.configs->TiltSpeed());
            EXPECT_FLOAT_EQ(now.y, expected.y);
            // Makes sure the lean really moved, which the comparison above would not show if the
            // expected value equalled the starting one.
            EXPECT_NE(now.y, leaned.y);
        }
    }
}

TEST(AIMovementTest, TheDistanceBandMovesTheAiToItsEdgeAndRewritesTheBoundsWithStrictComparisons) {
    // Both limits are exclusive, so a gap of exactly 3 ahead or 10 behind changes nothing. At 3.5
    // ahead the AI is put back to 3 and all four bounds become -5, the walking minimum with its
    // sign turned. At 10.5 behind it is put at 10 behind, with the car bounds at the paramotor
    // maximum of 80 and the walking bounds at the walking maximum of 10.
    struct Case {
        std::string what;
        float aiDz;     ///< AI start z minus player start z
        float dzAfter;  ///< after the first step
        std::vector<float> bounds;
        Reactions band;
        int fakeBodies;
    };
    // Defaults: ahead limit 3, behind limit 10, walk 5..10, car 30..70, paramotor car max 80.
    const std::vector<Case> cases = {
        {"3.5 ahead", 3.5f, 3.0f, {-5, -5, -5, -5}, {A::BandSlow}, 0},
        {"exactly 3 ahead", 3.0f, 3.0f, {30, 70, 5, 10}, {}, 0},
        {"10.5 behind", -10.5f, -10.0f, {80, 80, 10, 10}, {A::BandBoost}, 1},
        {"exactly 10 behind", -10.0f, -10.0f, {30, 70, 5, 10}, {}, 0},
        {"inside the band", 1.0f, 1.0f, {30, 70, 5, 10}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceSetup setup;
        setup.playerX = -12;
        setup.playerZ = 20;
        setup.aiZ = 20 + c.aiDz;
        AIRaceScene race(setup);
        ASSERT_NE(race.aiMovement, nullptr);
        race.StartRace();
        // The gap can be compared exactly because the starting places are multiples of 0.5, which
        // a float holds without rounding.
        EXPECT_EQ(race.AiZ() - race.PlayerZ(), c.dzAfter);
        EXPECT_EQ(Bounds(*race.aiMovement), c.bounds);
        EXPECT_EQ(race.band, c.band);
        EXPECT_EQ(static_cast<int>(race.FindAll("CarBody").size()), c.fakeBodies);
        EXPECT_EQ(static_cast<int>(race.FindAll("TirePickup").size()), c.fakeBodies);  // empty-handed: a tire too
    }
}

TEST(AIMovementTest, ASlowedAiWalksBackwardUntilTheBoostReplacesTheBounds) {
    RaceSetup setup;
    setup.playerX = -12;
    setup.playerZ = 20;
    // 3.5 ahead of the player, just over the limit of 3, so the first step slows the AI.
    setup.aiZ = 23.5f;
    AIRaceScene race(setup);
    ASSERT_NE(race.aiMovement, nullptr);
    race.StartRace();
    race.Run(0.5f);
    EXPECT_FLOAT_EQ(race.AiBody().Velocity().z, -5.0f);  // on foot, backward at 5 per second
    EXPECT_EQ(race.band, (Reactions{A::BandSlow}));      // the slowed regime holds inside the band
    // The gap has to go from 3 ahead to more than 10 behind, about 13 units. Moving backward at 5
    // per second, the AI would cover that in 2.6 seconds even if the player stood still.
    ASSERT_TRUE(race.RunUntil([&] { return race.band.size() == 2; }, 5));
    EXPECT_EQ(race.band.back(), A::BandBoost);
    EXPECT_EQ(Bounds(*race.aiMovement), (std::vector<float>{80, 80, 10, 10}));
}

TEST(AIMovementTest, ABoostedAiGetsAFakeBodyAndDrivingFramesRefreshTheCarBounds) {
    RaceSetup setup;
    setup.playerX = -12;
    setup.playerZ = 20;
    // 11 behind the player, so the first step boosts the AI and moves it to z = 10.
    setup.aiZ = 9;
    AIRaceScene race(setup);
    ASSERT_NE(race.aiMovement, nullptr);
    race.StartRace();
    EXPECT_EQ(race.band, (Reactions{A::BandBoost}));
    // The fake car body and tire appear 2 units ahead of the AI's new place, which it runs into.
    const std::vector<SceneObject*> bodies = race.FindAll("CarBody");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_FLOAT_EQ(bodies[0]->Position().z, race.AiZ() + 2);
    ASSERT_TRUE(race.RunUntil([&] { return race.aiMovement->IsCarCompleted(); }, 3));
    EXPECT_EQ(&race.ai->CurrentCarBody()->Owner(), bodies[0]);
    // Another boost during the next frame would set the car bounds back to 80 and hide the refresh
    // checked below, so the count of reactions must stay the same.
    const size_t crossings = race.band.size();
    race.Frame();
    ASSERT_EQ(race.band.size(), crossings);  // walking at 10 it gains on the player: no new boost
    // Driving: SetCarSpeed restores the configured car bounds; the walking ones stay boosted.
    EXPECT_EQ(race.aiMovement->CarMinSpeed(), 30);
    EXPECT_EQ(race.aiMovement->CarMaxSpeed(), 70);
    EXPECT_EQ(race.aiMovement->WalkMinSpeed(), 10);
    EXPECT_EQ(race.aiMovement->WalkMaxSpeed(), 10);
}

TEST(AIMovementTest, NothingIsSearchedBeforeTheStartOrAfterTheEnd) {
    RaceSetup setup;
    setup.playerX = -12;
    setup.playerZ = 20;
    setup.aiZ = 30;  // far ahead: the band would fire at once
    setup.aiX = 1;
    // The target is in lane 4 and the AI in lane 1, so steering as well as the band would act at
    // once if anything ran before the start.
    setup.items = {{"Target", kTire, 4, 36}};
    AIRaceScene race(setup);
    ASSERT_NE(race.aiMovement, nullptr);
    race.Run(1);
    EXPECT_EQ(race.aiMovement->LastTarget(), nullptr);
    EXPECT_TRUE(race.band.empty());
    EXPECT_FLOAT_EQ(race.AiZ(), 30);
    EXPECT_FLOAT_EQ(race.AiFollower().Offset().x, 1);
    EXPECT_TRUE(race.AiBody().IsKinematic());

    race.StartRace();
    EXPECT_EQ(race.band, (Reactions{A::BandSlow}));
    EXPECT_FALSE(race.AiBody().IsKinematic());
    race.manager->WinGame();
    EXPECT_TRUE(race.AiBody().IsKinematic());  // at once
    // Taken after the win, because the first step has already moved the AI from its starting
    // place; from here on neither value may change.
    const float stoppedAt = race.AiZ();
    const float offset = race.AiFollower().Offset().x;
    race.Run(1);
    EXPECT_EQ(race.band, (Reactions{A::BandSlow}));
    EXPECT_FLOAT_EQ(race.AiZ(), stoppedAt);
    EXPECT_FLOAT_EQ(race.AiFollower().Offset().x, offset);
}

TEST(AIMovementTest, AnAiThatWakesBeforeThePlayerStillKeepsItsBand) {
    RaceSetup setup;
    setup.playerX = -12;
    setup.playerZ = 20;
    // 10.5 behind. Boosting and moving to 10 behind both need the player's position, so the AI
    // must have found the player by its first step even though it woke earlier.
    setup.aiZ = 9.5f;
    setup.aiListedFirst = true;
    AIRaceScene race(setup);
    ASSERT_NE(race.aiMovement, nullptr);
    race.StartRace();
    EXPECT_EQ(race.aiMovement->FoundPlayer(), race.player);
    EXPECT_EQ(race.band, (Reactions{A::BandBoost}));
    EXPECT_EQ(race.AiZ() - race.PlayerZ(), -10.0f);
}
