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
    std::sort(ms.begin(), ms.end());
    const double p95 =
        ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1)];
    const double n = static_cast<double>(ms.size());
    char line[256];
    out << "renderer: " << renderer << '\n';
    std::snprintf(line, sizeof line, "frame time (frames 2..%zu): mean %.2f ms, p95 %.2f ms, max %.2f ms\n",
                  frames.size(), mean, p95, ms.back());
    out << line;
    std::snprintf(line, sizeof line,
                  "  of which: game update %.2f ms, draw submission %.2f ms, the rest (GPU, present) %.2f ms\n",
                  updateSum / n, submitSum / n, mean - (updateSum + submitSum) / n);
    out << line;
    std::snprintf(line, sizeof line, "draw calls per frame: mean %.1f, max %d\n", drawSum / n, drawMax);
    out << line;
}

}  // namespace app
