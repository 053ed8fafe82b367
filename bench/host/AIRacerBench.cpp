// What the AI racer adds to a frame of Level1: the same autopiloted race with the AI racer active and with it
// removed before the race starts, timed frame by frame in one run.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/GameHost.h"
#include "platform/core/FindComponents.h"
#include "race/GameManager.h"
#include "racers/AIPlayer.h"
#include "racers/Player.h"
#include "racers/autopilot/Autopilot.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Frames of one race before it is set up anew (a skill-1 race of Level1 lasts about 1350 frames).
constexpr int kFramesPerRace = 1200;

/// A fresh Level1 race, started, with the autopilot steering and the AI racer on or off.
struct Race {
    std::unique_ptr<GameHost> game;
    std::unique_ptr<Autopilot> autopilot;
    ZentroGame::GameManager* manager = nullptr;
    int frames = 0;

    bool Start(bool withAi, uint64_t seed) {
        autopilot.reset();
        game.reset();
        GameHost::Options o;
        o.contentDir = RACER_CONTENT_DIR;
        o.seed = seed;
        o.drawn = false;  // as in `racer sim`
        game = std::make_unique<GameHost>(o);
        if (!game->LoadLevel(1).Ok()) return false;
        platform::World& world = game->GetWorld();
        AIPlayer* ai = platform::FindComponent<AIPlayer>(world);
        Player* player = platform::FindComponent<Player>(world);
        if (!ai || !player || !player->GetGameManager()) return false;
        // Destroyed, not deactivated: the AI's frame tick lives as long as its object.
        if (!withAi) world.Destroy(&ai->Owner());
        manager = player->GetGameManager();
        autopilot = Autopilot::Install(world, 1.0f, seed);
        manager->StartGame();
        frames = 0;
        return true;
    }
};

/// One frame per iteration; arg 1 with the AI racer, 0 without it.
void BM_Level1Frame(benchmark::State& state) {
    const bool withAi = state.range(0) != 0;
    Race race;
    uint64_t seed = 1;
    if (!race.Start(withAi, seed)) {
        state.SkipWithError("Level1 does not load with both racers");
        return;
    }
    for (auto _ : state) {
        race.game->GetWorld().Frame(kFrame);
        if (++race.frames >= kFramesPerRace || race.manager->IsGameEnded()) {
            state.PauseTiming();
            if (!race.Start(withAi, ++seed)) state.SkipWithError("Level1 does not reload");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Level1Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
