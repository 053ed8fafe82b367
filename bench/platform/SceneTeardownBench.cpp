// Building and tearing down a scene of N components (a quarter of the objects with a rigid body and a box
// collider, the rest with a collider and a behaviour that updates every frame), in a world with physics. Both
// should grow linearly with N: the time per component stays flat from 5,000 to 20,000.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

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

/// Unloading the scene: OnDisable/OnDestroy, unregistering every component and body, freeing the objects.
void BM_TearDownScene(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Level> level;
        level.emplace(components);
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
BENCHMARK(BM_TearDownScene)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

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
