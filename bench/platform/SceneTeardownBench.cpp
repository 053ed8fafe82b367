// Building and tearing down a scene of N components (a quarter of the objects with a rigid body and a box
// collider, the rest with a collider and a behaviour that updates every frame), in a world with physics. Both
// should grow linearly with N: the time per component stays flat from 5,000 to 40,000, but for what a larger
// working set costs in cache misses (the cold-cache variant takes that part out).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

class Spinner final : public platform::Component {
public:
    void Update() override { Owner().SetLocalRotation(Owner().LocalRotation()); }
};

/// A world with physics and one scene holding `components` components on components / 2 objects.
struct Level {
    explicit Level(int components) : physics(std::make_unique<platform::PhysicsWorld>(world)) {
        platform::Scene& scene = world.CreateScene("Long level");
        for (int i = 0; i < components / 2; ++i) {
            platform::SceneObject& o = scene.CreateRoot("Item");
            o.SetPosition({static_cast<float>(i % 20), 0.0f, static_cast<float>(i / 20) * 2.0f});
            o.AddComponent<platform::BoxCollider>();
            if (i % 4 == 0) o.AddComponent<platform::Rigidbody>().SetKinematic(true);
            else o.AddComponent<Spinner>();
        }
        world.Frame(world.Time().fixedDeltaTime);  // started, in the broadphase
    }
    void TearDown() { world.UnloadScene(*world.FindScene("Long level")); }

    platform::World world;
    std::unique_ptr<platform::PhysicsWorld> physics;
};

/// Overwrites more memory than the caches hold, so that what follows finds none of the scene in them.
void EvictCaches() {
    static std::vector<char> junk(size_t{256} << 20);
    for (size_t i = 0; i < junk.size(); i += 64) junk[i] = static_cast<char>(junk[i] + 1);
    benchmark::DoNotOptimize(junk.data());
}

/// Times unloading a freshly built scene, its caches emptied first when `coldCache`.
void TimeTearDown(benchmark::State& state, bool coldCache) {
    const int components = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Level> level;
        level.emplace(components);
        if (coldCache) EvictCaches();
        state.ResumeTiming();
        level->TearDown();
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(components);
    state.counters["us_per_component"] = benchmark::Counter(
        static_cast<double>(components), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// Unloading the scene: OnDisable/OnDestroy, unregistering every component and body, freeing the objects.
void BM_TearDownScene(benchmark::State& state) { TimeTearDown(state, false); }
BENCHMARK(BM_TearDownScene)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

/// The same on emptied caches: every size starts cold, as a scene larger than the caches does anyway, so the time
/// per component shows how the work itself grows, apart from how much of the scene the caches still hold.
void BM_TearDownSceneColdCache(benchmark::State& state) { TimeTearDown(state, true); }
BENCHMARK(BM_TearDownSceneColdCache)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

/// Building the scene and its first step: waking, enabling and registering every component.
void BM_BuildScene(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::optional<Level> level;
        level.emplace(components);
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(components);
}
BENCHMARK(BM_BuildScene)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
