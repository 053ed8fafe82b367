// A race's steady frames search no whole world: such a search costs the level's size on every call, which is how a
// per-frame lookup of the drawing camera once made headless frames twice as slow. Counted through the same host,
// level and autopilot that `racer sim` and `racer play --autopilot` run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/GameHost.h"
#include "host/RaceTracker.h"
#include "platform/core/SceneWalkCount.h"
#include "race/GameManager.h"
#include "racers/Player.h"
#include "tests/host/SteadyRace.h"

namespace {

struct Walks {
    int frames = 0;
    int steadyFrames = 0;
    uint64_t steadyWalks = 0;
    uint64_t eventWalks = 0;
};

/// Runs `frame` 240 times after 120 frames of warm-up and counts the searches of the steady ones: frames in which
/// no contact began or ended and no object came, went or moved in the hierarchy.
template <class Frame>
Walks CountWalks(GameHost& game, Frame&& frame) {
    for (int i = 0; i < 120; ++i) frame();
    Walks out;
    for (; out.frames < 240; ++out.frames) {
        const steady_race::EventWatch watch(game);
        const uint64_t before = platform::SceneWalkCount();
        frame();
        const uint64_t walks = platform::SceneWalkCount() - before;
        if (watch.Happened()) {
            out.eventWalks += walks;
        } else {
            ++out.steadyFrames;
            out.steadyWalks += walks;
        }
    }
    return out;
}

TEST(SceneWalkTest, SteadyHeadlessRaceFramesSearchNoWorld) {
    for (const float skill : {1.0f, 0.7f}) {
        GameHost::Options o;
        o.contentDir = RACER_CONTENT_DIR;
        GameHost game(o);
        ASSERT_TRUE(game.LoadLevel(1).Ok());
        platform::World& world = game.GetWorld();
        std::unique_ptr<Autopilot> autopilot = steady_race::StartHeadless(game, skill);
        ASSERT_NE(autopilot, nullptr);
        Player* player = platform::FindComponent<Player>(world);
        const Walks walks = CountWalks(game, [&world] { world.Frame(1.0f / 60.0f); });
        EXPECT_TRUE(player->GetGameManager()->IsGameStarted()) << "the counted frames must be frames of the race";
        EXPECT_GE(walks.steadyFrames, walks.frames * 3 / 4) << "the window must be mostly steady";
        EXPECT_EQ(walks.steadyWalks, 0u) << "skill " << skill << ": " << walks.steadyWalks << " searches in "
                                         << walks.steadyFrames << " steady frames (" << walks.eventWalks
                                         << " in the event frames)";
    }
}

// The windowed game's update, short of drawing (collecting what to draw walks the scene by design).
TEST(SceneWalkTest, SteadyWindowedUpdatesSearchNoWorld) {
    GameHost game(steady_race::WindowedOptions());
    ASSERT_TRUE(game.LoadLevel(1).Ok());
    platform::World& world = game.GetWorld();
    std::unique_ptr<Autopilot> autopilot = steady_race::InstallCentred(game);
    ASSERT_NE(autopilot, nullptr);
    std::string error;
    std::unique_ptr<RaceTracker> tracker = RaceTracker::Start(game, RaceTracker::Settings{}, error);
    ASSERT_NE(tracker, nullptr) << error;
    const Walks walks = CountWalks(game, [&] {
        world.Frame(1.0f / 60.0f);
        tracker->AfterFrame();
    });
    EXPECT_GE(walks.steadyFrames, walks.frames * 3 / 4) << "the window must be mostly steady";
    EXPECT_EQ(walks.steadyWalks, 0u) << walks.steadyWalks << " searches in " << walks.steadyFrames << " steady frames ("
                                     << walks.eventWalks << " in the event frames)";
}

}  // namespace
