#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace app {

void PrintFrameStats(const std::vector<FrameRecord>& frames, const std::string& renderer) {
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
    std::sort(ms.begin(), ms.end());
    const double p95 = ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1)];
    std::printf("renderer: %s\n", renderer.c_str());
    std::printf("frame time (frames 2..%zu): mean %.2f ms, p95 %.2f ms, max %.2f ms\n", frames.size(), mean, p95, ms.back());
    const double n = static_cast<double>(ms.size());
    std::printf("  of which: game update %.2f ms, draw submission %.2f ms, the rest (GPU, present) %.2f ms\n",
                updateSum / n, submitSum / n, mean - (updateSum + submitSum) / n);
    std::printf("draw calls per frame: mean %.1f, max %d\n", drawSum / n, drawMax);
}

}  // namespace app
