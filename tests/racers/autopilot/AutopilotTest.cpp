/*
 * Runs the autopilot inside a world and observes it through the touch service, the race scene and
 * its own TargetX and LastDrag. Install needs a TouchService in the world first; from then on each
 * frame may press or drag a finger, which the game takes as input. The later tests compare whole
 * runs frame by frame, so they depend on the scene and the seeded mistakes repeating exactly.
 */
#include "racers/autopilot/Autopilot.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/racers/RaceSceneFixture.h"

using race_test::kCone;
using race_test::kTire;
using race_test::RaceScene;

// Install answers null when the world has no touch service, so callers have to check the result.
TEST(AutopilotTest, NeedsATouchService) {
    platform::World world;
    EXPECT_EQ(Autopilot::Install(world, 1, 1), nullptr);
}

// Installing without a racer succeeds; the autopilot then idles through ten frames without putting
// a finger down.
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
    // Comparing the whole list means that a second tire or any further reaction fails as well.
    EXPECT_EQ(race.reactions, (std::vector<PlayerReaction>{PlayerReaction::TookTire}));
    EXPECT_FALSE(race.manager->IsGameEnded());
    // The racer may still be on its way to the target, hence the wide tolerance.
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
    // Taken once the finger is up, so any drag that went on would show as sideways movement in the
    // next half second.
    const float x = race.player->Owner().Position().x;
    race.Run(0.5f);
    EXPECT_FLOAT_EQ(race.player->Owner().Position().x, x);
}

TEST(AutopilotTest, TheSameSeedMakesTheSameMistakes) {
    auto drags = [](uint64_t seed) {
        RaceScene race({{"Cone1", kCone, 0, 10}, {"TirePickup", kTire, -5, 16}, {"Cone2", kCone, 3, 24}});
        // With 0.3 in place of the 1 used elsewhere, the drags depend on the seed, which the last
        // two expectations rely on.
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

TEST(AutopilotTest, ARacerVolumeSwitchedOffOrOnMidRaceChangesHowWideItThinksItIs) {
    // A wide extra volume moving with the racer's body makes it give the cone a wider berth; switching the volume
    // off or on after the autopilot has first seen the racer is seen from the next frame on.
    enum Mode { kNone, kAlways, kOffAtFrame3, kOffThenOnAgain };
    auto targets = [](Mode mode) {
        RaceScene race({{"Cone", kCone, 0.5f, 12}});
        platform::SceneObject* wide = nullptr;
        if (mode != kNone) {
            // Parented to the body's owner so that it travels with the racer.
            wide = &race.World().CreateObject("WideVolume", &race.player->Body()->Owner());
            auto& box = wide->AddComponent<platform::BoxCollider>();
            box.SetSize({7, 1, 1});
            box.SetTrigger(true);
        }
        auto autopilot = Autopilot::Install(race.World(), 1, 1);
        std::vector<float> out;
        for (int i = 0; i < 240; ++i) {
            // Three frames have run with the volume on, so the autopilot has already measured the
            // racer with it.
            if (wide && i == 3 && mode != kAlways) wide->SetActive(false);
            if (wide && i == 60 && mode == kOffThenOnAgain) wide->SetActive(true);
            race.Frame();
            out.push_back(autopilot->TargetX());
        }
        return out;
    };
    const std::vector<float> always = targets(kAlways);
    const std::vector<float> off = targets(kOffAtFrame3);
    EXPECT_NE(always, targets(kNone)) << "the volume counts";
    EXPECT_NE(off, always) << "switched off, it no longer counts";
    const std::vector<float> again = targets(kOffThenOnAgain);
    // Entries 0 to 59 were recorded before the volume came back, so both runs must agree there
    // exactly.
    EXPECT_EQ(std::vector<float>(again.begin(), again.begin() + 60), std::vector<float>(off.begin(), off.begin() + 60));
    EXPECT_NE(again, off) << "switched on again, it counts again";
}
