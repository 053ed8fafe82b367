#include "racers/autopilot/Autopilot.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "tests/racers/RaceSceneFixture.h"

using race_test::kCone;
using race_test::kTire;
using race_test::RaceScene;

TEST(AutopilotTest, NeedsATouchService) {
    platform::World world;
    EXPECT_EQ(Autopilot::Install(world, 1, 1), nullptr);
}

TEST(AutopilotTest, WaitsForARacerBeforeItPresses) {
    platform::World world;
    platform::TouchService touch{world};
    auto autopilot = Autopilot::Install(world, 1, 1);
    ASSERT_NE(autopilot, nullptr);
    world.RunFrames(10, 1.0f / 60.0f);
    EXPECT_TRUE(touch.Fingers().empty());
}

TEST(AutopilotTest, StartsTheRaceTakesThePickupAndMissesTheObstacle) {
    RaceScene race({{"Cone", kCone, 0, 10}, {"TirePickup", kTire, 6, 16}});
    auto autopilot = Autopilot::Install(race.World(), 1, 1);
    ASSERT_NE(autopilot, nullptr);
    race.Frame();
    EXPECT_TRUE(race.manager->IsGameStarted());  // its press went to the start screen
    ASSERT_TRUE(race.RunUntil([&] { return race.Z() > 20; }, 8));
    EXPECT_EQ(race.reactions, (std::vector<PlayerReaction>{PlayerReaction::TookTire}));
    EXPECT_FALSE(race.manager->IsGameEnded());
    EXPECT_NEAR(autopilot->TargetX(), race.player->Owner().Position().x, 1.6f);
}

TEST(AutopilotTest, StoppingLiftsTheFingerAndEndsTheDrags) {
    RaceScene race({{"TirePickup", kTire, 8, 12}});
    auto autopilot = Autopilot::Install(race.World(), 1, 1);
    race.Run(0.1f);
    EXPECT_EQ(race.Touch().Fingers().size(), 1u);
    autopilot->Stop();
    race.Frame();
    EXPECT_TRUE(race.Touch().Fingers().empty());
    const float x = race.player->Owner().Position().x;
    race.Run(0.5f);
    EXPECT_FLOAT_EQ(race.player->Owner().Position().x, x);
}

TEST(AutopilotTest, TheSameSeedMakesTheSameMistakes) {
    auto drags = [](uint64_t seed) {
        RaceScene race({{"Cone1", kCone, 0, 10}, {"TirePickup", kTire, -5, 16}, {"Cone2", kCone, 3, 24}});
        auto autopilot = Autopilot::Install(race.World(), 0.3f, seed);
        std::vector<float> out;
        for (int i = 0; i < 300; ++i) {
            race.Frame();
            out.push_back(autopilot->LastDrag().x);
        }
        return out;
    };
    EXPECT_EQ(drags(5), drags(5));
    EXPECT_NE(drags(5), drags(6));
}
