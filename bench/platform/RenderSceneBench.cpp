// The CPU side of a frame's drawing for Level1: walking the scenes into the 3D draw list (kept from frame to frame,
// as the window keeps it), batching it, and the UI list.
// The GPU side is measured by `racer play --stats --no-vsync`.
#include <benchmark/benchmark.h>

#include "host/GameHost.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/RenderScene.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UiScene.h"

namespace {

/// Level1 loaded and run for a second, so the camera and the crews stand where a race has them.
struct Level1 {
    Level1() : game(Options()) {
        ok = game.LoadLevel(1).Ok();
        if (ok) game.GetWorld().RunFrames(60, 1.0f / 60.0f);
    }
    static GameHost::Options Options() {
        GameHost::Options o;
        o.contentDir = RACER_CONTENT_DIR;
        return o;
    }
    GameHost game;
    bool ok = false;
};

void BM_CollectRenderSceneLevel1(benchmark::State& state) {
    Level1 level;
    if (!level.ok) {
        state.SkipWithError("Level1 does not load");
        return;
    }
    // Kept across frames, as the game keeps it.
    platform::DrawList list;
    for (auto _ : state) {
        platform::CollectRenderScene(level.game.GetWorld(), 720.0f / 1280.0f, list);
        benchmark::DoNotOptimize(list);
    }
    const size_t items = list.items.size();
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_CollectRenderSceneLevel1)->Unit(benchmark::kMicrosecond);

// Grouping the collected items into instanced draw calls, as GlRenderer does before it submits them.
void BM_BatchDrawListLevel1(benchmark::State& state) {
    Level1 level;
    if (!level.ok) {
        state.SkipWithError("Level1 does not load");
        return;
    }
    platform::DrawList list;
    platform::CollectRenderScene(level.game.GetWorld(), 720.0f / 1280.0f, list);
    platform::DrawBatcher batcher;
    for (auto _ : state) {
        batcher.Build(list);
        benchmark::DoNotOptimize(batcher.Instances().data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    state.counters["batches"] = static_cast<double>(batcher.Batches().size());
}
BENCHMARK(BM_BatchDrawListLevel1)->Unit(benchmark::kMicrosecond);

void BM_CollectUiSceneLevel1(benchmark::State& state) {
    Level1 level;
    if (!level.ok) {
        state.SkipWithError("Level1 does not load");
        return;
    }
    const platform::Screen screen;
    std::vector<platform::UiDrawItem> list;
    for (auto _ : state) {
        platform::CollectUiScene(level.game.GetWorld(), screen, list);
        benchmark::DoNotOptimize(list);
    }
    const size_t items = list.size();
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_CollectUiSceneLevel1)->Unit(benchmark::kMicrosecond);

}  // namespace
