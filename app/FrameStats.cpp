/*
 * Condenses the per-frame records of a run into a short text report. One pass gathers times and
 * draw calls, a second the object counts, and a third, run only when allocations were counted, the
 * heap figures. The time figures skip the first record, while the allocation figures skip the
 * longer warm-up, so the two parts describe different ranges of frames.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <numeric>

namespace app {

void PrintStats(const std::vector<FrameRecord>& frames, const std::string& renderer) {
    PrintStats(frames, renderer, std::cout);
}

void PrintStats(const std::vector<FrameRecord>& frames, const std::string& renderer, std::ostream& out) {
    // The first frame compiles shaders and uploads meshes; it is left out of the figures.
    if (frames.size() < 2) return;
    std::vector<double> ms;
    double drawSum = 0, updateSum = 0, submitSum = 0;
    int drawMax = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        const FrameRecord& f = frames[i];
        ms.push_back(f.milliseconds);
        updateSum += f.updateMilliseconds;
        submitSum += f.drawMilliseconds;
        drawSum += f.drawCalls;
        drawMax = std::max(drawMax, f.drawCalls);
    }
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    // The percentile and the maximum below are read by position, so both need the sorted order.
    std::sort(ms.begin(), ms.end());
    // Nearest-rank percentile: 30 times give ceil(28.5) = 29, so index 28, the second largest. The
    // min keeps the index inside the vector.
    const double p95 =
        ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1)];
    const double n = static_cast<double>(ms.size());
    char line[256];
    out << "renderer: " << renderer << '\n';
    std::snprintf(line, sizeof line, "frame time (frames 2..%zu): mean %.2f ms, p95 %.2f ms, max %.2f ms\n",
                  frames.size(), mean, p95, ms.back());
    out << line;
    // The rest is not measured but left over: a mean of 16 ms with 4 ms of update and 3 ms of
    // submission leaves 9 ms.
    std::snprintf(line, sizeof line,
                  "  of which: game update %.2f ms, draw submission %.2f ms, the rest (GPU, present) %.2f ms\n",
                  updateSum / n, submitSum / n, mean - (updateSum + submitSum) / n);
    out << line;
    std::snprintf(line, sizeof line, "draw calls per frame: mean %.1f, max %d\n", drawSum / n, drawMax);
    out << line;
    double objectSum = 0;
    int objectMax = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        objectSum += frames[i].objectsDrawn;
        objectMax = std::max(objectMax, frames[i].objectsDrawn);
    }
    if (objectMax > 0) {
        std::snprintf(line, sizeof line, "objects drawn per frame: mean %.1f, max %d\n", objectSum / n, objectMax);
        out << line;
    }
    // The last record decides for the whole run whether allocations were counted. At least 121
    // frames are needed, or none would remain after the warm-up.
    if (frames.size() <= kAllocationWarmUpFrames || frames.back().updateAllocations < 0) return;
    // Total and maximum take in every frame added; steady leaves out frames with a scene event,
    // where allocations may be expected.
    struct Sum {
        int64_t total = 0, most = 0, steady = 0;
        void Add(int64_t n, bool event) {
            total += n;
            most = std::max(most, n);
            if (!event) steady += n;
        }
    } update, draw, driver, physics;
    const bool physicsCounted = frames.back().physicsAllocations >= 0;
    size_t steadyFrames = 0;
    for (size_t i = kAllocationWarmUpFrames; i < frames.size(); ++i) {
        const FrameRecord& f = frames[i];
        update.Add(f.updateAllocations, f.sceneEvent);
        draw.Add(f.drawAllocations, f.sceneEvent);
        driver.Add(f.driverAllocations, f.sceneEvent);
        // A frame without a physics count holds -1, which is raised to 0 so that it does not lower
        // the sums.
        if (physicsCounted) physics.Add(std::max<int64_t>(f.physicsAllocations, 0), f.sceneEvent);
        if (!f.sceneEvent) ++steadyFrames;
    }
    // With 300 frames this is 180, and the heading reads 121..300, since printed frame numbers
    // start at 1.
    const double counted = static_cast<double>(frames.size() - kAllocationWarmUpFrames);
    std::snprintf(line, sizeof line,
                  "heap allocations per frame, frames %zu..%zu (%zu steady: no scene change, no contact began or "
                  "ended):\n",
                  kAllocationWarmUpFrames + 1, frames.size(), steadyFrames);
    out << line;
    // The mean is over all counted frames, but the steady figure is a plain total, not an average.
    auto print = [&](const char* what, const Sum& s) {
        std::snprintf(line, sizeof line, "  %s mean %.2f, max %lld; %lld in the steady frames\n", what,
                      static_cast<double>(s.total) / counted, static_cast<long long>(s.most),
                      static_cast<long long>(s.steady));
        out << line;
    };
    print("game update, operator new in the world frame and race tracker:", update);
    print("drawing, operator new in collecting, batching, submitting:", draw);
    print("GL driver, operator new inside GL calls:", driver);
    if (physicsCounted) print("physics library, its own allocator (apart from the above):", physics);
}

}  // namespace app
