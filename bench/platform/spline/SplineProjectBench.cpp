// The track follower's per-frame projection (SplinePath::Project) of a body driving along a track of N control
// points, at 100 and at 100,000 points; the body advances a little each frame and sways across the track.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/World.h"
#include "platform/spline/SplinePath.h"

namespace {

struct Track {
    explicit Track(int count) : spline(world.CreateObject("Track").AddComponent<platform::SplinePath>()) {
        std::vector<platform::SplinePoint> points;
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i);
            points.push_back(
                platform::SplinePoint::At({6.0f * std::sin(t * 0.4f), 0.5f * std::sin(t * 0.1f), t * 10.0f}));
        }
        spline.SetPoints(points);
        (void)spline.Length();  // the sampled table is built before timing
        // 4096 frames of a body moving along the first 100 points' worth of track.
        for (int frame = 0; frame < 4096; ++frame) {
            const double percent = (frame / 4096.0) * (99.0 / (count - 1));
            probes.push_back(spline.EvaluatePosition(percent) +
                             platform::Vec3{2.0f * std::sin(frame * 0.05f), 0.3f, 0.0f});
        }
    }
    platform::World world;
    platform::SplinePath& spline;
    std::vector<platform::Vec3> probes;
};

void BM_ProjectAlongTrack(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    size_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(track.spline.Project(track.probes[frame]));
        frame = (frame + 1) % track.probes.size();
    }
    state.counters["points"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ProjectAlongTrack)->Arg(100)->Arg(100000);

}  // namespace
