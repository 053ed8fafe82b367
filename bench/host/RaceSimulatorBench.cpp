// Headless races of Level1: how many simulated seconds one core runs per wall-clock second, and the physics
// step's share of it.
#include <benchmark/benchmark.h>

#include <string>

#include "host/GameHost.h"
#include "host/RaceSimulator.h"

namespace {

GameHost::Options Level1Options(bool timePhysics) {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    o.timePhysics = timePhysics;
    o.drawn = false;  // as in `racer sim`
    return o;
}

/// One whole race per iteration, loading included; arg 0 is the autopilot's skill in percent.
void BM_SimulateLevel1Race(benchmark::State& state) {
    const float skill = static_cast<float>(state.range(0)) / 100.0f;
    double simulated = 0, physics = 0, loop = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        GameHost game(Level1Options(true));
        if (!game.LoadLevel(1).Ok()) {
            state.SkipWithError("Level1 does not load");
            return;
        }
        RaceSimulator::Settings settings;
        settings.skill = skill;
        settings.autopilotSeed = seed++;
        const platform::Result<RaceResult> run = RaceSimulator::Run(game, settings);
        if (!run) {
            state.SkipWithError(run.Errors().front().message.c_str());
            return;
        }
        const RaceResult& result = *run;
        simulated += result.simulatedSeconds;
        physics += result.physicsSeconds;
        loop += result.wallSeconds;
    }
    state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["physics_share"] = loop > 0 ? physics / loop : 0;
}
BENCHMARK(BM_SimulateLevel1Race)->Arg(100)->Arg(70)->Unit(benchmark::kMillisecond);

/// Loading the main scene and Level1 into a fresh world, as every simulated race does first.
void BM_LoadLevel1(benchmark::State& state) {
    for (auto _ : state) {
        GameHost game(Level1Options(false));
        benchmark::DoNotOptimize(game.LoadLevel(1).Ok());
    }
}
BENCHMARK(BM_LoadLevel1)->Unit(benchmark::kMillisecond);

}  // namespace
