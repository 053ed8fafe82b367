// The AI's pickup search: the nearest object on the "Interactable" layer inside a box of half extents
// (3, 2.5, 5) around the racer, with N objects spread along a 2 km track. Through the physics world's
// OverlapBox (Bullet's broadphase, then exact tests) beside a linear scan over every object.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kInteractable = 8;
constexpr float kTrackLength = 2000.0f;
const platform::Vec3 kHalfExtents{3.0f, 2.5f, 5.0f};

/// A track with `count` unit boxes, half of them interactable, at random lateral offsets along 2 km.
struct Track {
    explicit Track(int count) : physics(std::make_unique<platform::PhysicsWorld>(world)) {
        platform::LayerNames::Set(kInteractable, "Interactable");
        platform::Random random(7);
        for (int i = 0; i < count; ++i) {
            platform::SceneObject& o = world.CreateObject("Item");
            o.SetPosition({random.Range(-13.0f, 13.0f), random.Range(0.0f, 2.0f), random.Range(0.0f, kTrackLength)});
            o.SetLayer(i % 2 == 0 ? kInteractable : 0);
            o.AddComponent<platform::BoxCollider>().SetTrigger(true);
            objects.push_back(&o);
        }
        world.Frame(world.Time().fixedDeltaTime);  // one step: everything is in the broadphase
        // The racer's positions along the track, visited in turn.
        for (int i = 0; i < 256; ++i)
            probes.push_back({random.Range(-10.0f, 10.0f), 1.0f, random.Range(0.0f, kTrackLength)});
    }

    platform::World world;
    std::unique_ptr<platform::PhysicsWorld> physics;
    std::vector<platform::SceneObject*> objects;
    std::vector<platform::Vec3> probes;
};

const platform::SceneObject* NearestByQuery(platform::PhysicsWorld& physics, platform::Vec3 at, int mask) {
    const platform::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (platform::Collider* c : physics.OverlapBox(at, kHalfExtents, platform::Quat::Identity(), mask)) {
        const float d = platform::Distance(at, c->Owner().Position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &c->Owner();
        }
    }
    return best;
}

const platform::SceneObject* NearestByScan(const std::vector<platform::SceneObject*>& objects, platform::Vec3 at) {
    const platform::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const platform::Vec3 reach = kHalfExtents + platform::Vec3{0.5f, 0.5f, 0.5f};  // box against unit boxes
    for (const platform::SceneObject* o : objects) {
        if (o->Layer() != kInteractable) continue;
        const platform::Vec3 p = o->Position();
        if (std::fabs(p.x - at.x) > reach.x || std::fabs(p.y - at.y) > reach.y || std::fabs(p.z - at.z) > reach.z)
            continue;
        const float d = platform::Distance(at, p);
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

void BM_NearestInteractableByOverlapBox(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    const int mask = platform::LayerMask::GetMask({"Interactable"});
    size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        const auto* nearest = NearestByQuery(*track.physics, track.probes[i++ % track.probes.size()], mask);
        found += nearest != nullptr;
        benchmark::DoNotOptimize(nearest);
    }
    state.counters["found%"] = 100.0 * found / static_cast<double>(state.iterations());
}

void BM_NearestInteractableByLinearScan(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        const auto* nearest = NearestByScan(track.objects, track.probes[i++ % track.probes.size()]);
        found += nearest != nullptr;
        benchmark::DoNotOptimize(nearest);
    }
    state.counters["found%"] = 100.0 * found / static_cast<double>(state.iterations());
}

/// Both searches must agree, or the comparison means nothing.
void BM_QueryAndScanAgree(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    const int mask = platform::LayerMask::GetMask({"Interactable"});
    int mismatches = 0;
    for (auto _ : state) {
        for (const auto& at : track.probes)
            mismatches += NearestByQuery(*track.physics, at, mask) != NearestByScan(track.objects, at);
    }
    state.counters["mismatches"] = mismatches;
}

/// Context for the query figures: one fixed step of the same track with two dynamic bodies running along it.
void BM_FixedStepAlongTrack(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    for (int i = 0; i < 2; ++i) {
        platform::SceneObject& racer = track.world.CreateObject("Racer");
        racer.SetPosition({static_cast<float>(i) * 4.0f - 2.0f, 1.0f, 0.0f});
        racer.AddComponent<platform::BoxCollider>().SetSize({1, 2, 2});
        auto& body = racer.AddComponent<platform::Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity({0, 0, 20});
    }
    const float dt = 1.0f / 50.0f;
    for (auto _ : state) track.physics->FixedStep(dt);
    state.counters["contacts"] = static_cast<double>(track.physics->ContactPairCount());
}

}  // namespace

BENCHMARK(BM_FixedStepAlongTrack)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_NearestInteractableByOverlapBox)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_NearestInteractableByLinearScan)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_QueryAndScanAgree)->Arg(10000)->Iterations(1);
