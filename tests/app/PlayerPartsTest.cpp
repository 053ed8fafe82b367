// The page's view of the crew's parts, through the host, level and autopilot that `racer play --autopilot` runs.
#include "app/PlayerParts.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/GameHost.h"
#include "platform/core/FindComponents.h"
#include "platform/core/World.h"
#include "racers/Player.h"
#include "racers/PlayerMovement.h"
#include "racers/autopilot/Autopilot.h"

namespace {

// Seconds per frame, so the loop of 60 * 60 frames further down covers one minute of game time.
constexpr float kFrame = 1.0f / 60.0f;

// Settings kept in memory stop one test's progress from reaching another through a file.
GameHost::Options Shipped() {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    o.settingsInMemory = true;
    return o;
}

}  // namespace

TEST(PlayerPartsTest, AWorldWithoutAPlayerRacerReportsNothing) {
    platform::World world;
    world.RunFrames(2, kFrame);
    // No player gives an empty report, which differs from the five zeros of a crew that has
    // nothing yet.
    EXPECT_TRUE(app::PlayerPartsReport(world).empty());
}

TEST(PlayerPartsTest, TheCrewStartsOnFootWithNothing) {
    GameHost host(Shipped());
    ASSERT_TRUE(host.LoadLevel(1).Ok());
    host.GetWorld().RunFrames(5, kFrame);
    EXPECT_EQ(app::PlayerPartsReport(host.GetWorld()), (std::vector<double>{0, 0, 0, 0, 0}));
}

TEST(PlayerPartsTest, FollowsTheCrewUntilItDrivesTheFinishedCar) {
    GameHost host(Shipped());
    ASSERT_TRUE(host.LoadLevel(1).Ok());
    platform::World& world = host.GetWorld();
    auto autopilot = Autopilot::Install(world, 1, 1);
    ASSERT_NE(autopilot, nullptr);
    bool partOnFoot = false;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.Frame(kFrame);
        const std::vector<double> parts = app::PlayerPartsReport(world);
        ASSERT_EQ(parts.size(), 5u);
        // Slot 4 stays 0 until the crew drives. Until then, remember whether slot 0 or slot 1 was
        // ever 1, because by the time of driving both are 1 and no longer show that a part was
        // carried on foot.
        if (parts[4] == 0) {
            partOnFoot = partOnFoot || parts[0] == 1 || parts[1] == 1;
            continue;
        }
        // Driving: a body with its tires, the crew seated in it, after it was picked up part by part.
        EXPECT_EQ(parts[0], 1) << "frame " << frame;
        EXPECT_EQ(parts[1], 1) << "frame " << frame;
        EXPECT_TRUE(partOnFoot) << "the crew drove without carrying a part first";
        EXPECT_TRUE(platform::FindComponent<Player>(world)->Movement()->IsCarCompleted());
        // The first driving frame settles the test. Running out of frames instead falls through to
        // the FAIL below.
        return;
    }
    FAIL() << "the autopilot's crew never drove a finished car in a minute of level 1";
}
