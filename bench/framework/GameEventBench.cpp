// Cost of raising an event to N callbacks, beside a plain loop over N std::functions.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/core/World.h"

namespace {

// Listeners are added before the timed loop, so only Raise and the increments it triggers are
// measured.
void BM_RaiseGameEventToCallbacks(benchmark::State& state) {
    platform::World world;
    auto& event = world.Assets().Create<ZentroFramework::Events::GameEvent>("bench");
    int counter = 0;
    std::vector<ZentroFramework::Events::GameEvent::Action> actions;
    for (int i = 0; i < state.range(0); ++i) {
        actions.emplace_back([&counter] { ++counter; });
        event.AddListener(actions.back());
    }
    for (auto _ : state) {
        event.Raise();
        // Makes the counter count as used, so the compiler cannot drop the increments.
        benchmark::DoNotOptimize(counter);
    }
    // Counts callbacks, not raises, which makes the rates comparable across sizes: 1000 iterations
    // with 100 listeners give 100000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline does the same increment and the same item accounting, but calls the functions
// directly, with no event or world involved.
void BM_LoopOverStdFunctions(benchmark::State& state) {
    int counter = 0;
    std::vector<std::function<void()>> functions;
    for (int i = 0; i < state.range(0); ++i) functions.emplace_back([&counter] { ++counter; });
    for (auto _ : state) {
        for (auto& f : functions) f();
        benchmark::DoNotOptimize(counter);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_RaiseGameEventToCallbacks)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_LoopOverStdFunctions)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
