// Cost of raising an event to N callbacks, and to N listener components (each response scheduled on the world's
// timers, then delivered into a wired operation), beside a plain loop over N std::functions.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "framework/events/BaseGameEventListener.h"
#include "framework/events/GameEventBase.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"

namespace event_bench {

/// The wired target of the listener components' responses.
class Counter : public platform::Component {
    RACER_OBJECT(Counter, platform::Component)

public:
    void Count() { ++count; }
    int64_t count = 0;
};

}  // namespace event_bench

RACER_DEFINE_TYPE(event_bench::Counter, "EventBenchCounter") { type.Operation("Count", &event_bench::Counter::Count); }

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

// One raise to N listener components plus the timer pass that delivers their N responses (delay 0) to a wired
// operation: the whole path a scene's listener takes.
void BM_RaiseGameEventToListenerComponents(benchmark::State& state) {
    platform::World world;
    auto& event = world.Assets().Create<ZentroFramework::Events::GameEvent>("bench");
    auto& counter = world.CreateObject("Counter").AddComponent<event_bench::Counter>();
    const auto* op = event_bench::Counter::StaticType().FindOperation("Count");
    for (int i = 0; i < state.range(0); ++i) {
        platform::SceneObject& o = world.CreateObject("Listener");
        o.SetActive(false);
        auto& listener = o.AddComponent<ZentroFramework::Events::GameEventListener>();
        listener.SetEvent(&event);
        listener.MutableResponse().AddWired(&counter, op);
        o.SetActive(true);
    }
    for (auto _ : state) {
        event.Raise();
        world.Timers().FireDue(world.Time().time);
        benchmark::DoNotOptimize(counter.count);
    }
    if (counter.count != static_cast<int64_t>(state.iterations() * state.range(0)))
        state.SkipWithError("responses lost");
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
BENCHMARK(BM_RaiseGameEventToListenerComponents)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_LoopOverStdFunctions)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
