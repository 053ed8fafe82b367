/*
 * Draws the win rates as a PNG with PLplot, or reports Unavailable when RACER_HAS_PLPLOT is not
 * defined. Both variants share one signature and return a Status, so callers need no conditional
 * code of their own.
 */
#include "app/BalanceChart.h"

#include <cstdio>

#ifdef RACER_HAS_PLPLOT
#include <plplot/plstream.h>
#endif

namespace app {

#ifdef RACER_HAS_PLPLOT

platform::Status WriteWinRateChart(const std::string& pngPath, const std::vector<WinRateSeries>& series,
                                   const std::vector<int>& chapterStarts) {
    // The first series sets the number of levels. The others must hold at least as many rates,
    // because line and poin below read `levels` values from each.
    if (series.empty() || series.front().winRates.empty())
        return platform::Fail(platform::ErrorCode::Usage, pngPath, "nothing to draw");
    const int levels = static_cast<int>(series.front().winRates.size());
    plstream pls;
    pls.sdev("pngcairo");
    pls.sfnam(pngPath.c_str());
    pls.spage(0, 0, 1000, 560, 0, 0);
    pls.scolbg(255, 255, 255);  // white page, dark ink: readable on paper and in the README
    pls.init();
    pls.scol0(1, 30, 30, 30);
    pls.col0(1);
    // Levels sit at whole numbers with half a level of margin: 10 levels span 0.5 to 10.5. The top
    // of 1.05 keeps a rate of 1 off the frame.
    pls.env(0.5, levels + 0.5, 0, 1.05, 0, 0);
    pls.lab("level", "win rate", "Win rate per level and autopilot skill");
    // Chapter borders as dashed verticals.
    pls.lsty(2);
    for (int start : chapterStarts) {
        // The first chapter needs no border. A chapter starting at level 6 gets its line at 5.5,
        // between levels 5 and 6.
        if (start <= 1) continue;
        PLFLT x[2] = {start - 0.5, start - 0.5}, y[2] = {0, 1.05};
        pls.line(2, x, y);
    }
    pls.lsty(1);
    const int colours[][3] = {{20, 110, 200}, {220, 90, 20}, {40, 160, 60}, {150, 40, 160}, {120, 120, 120}};
    std::vector<PLFLT> x(static_cast<size_t>(levels));
    for (int i = 0; i < levels; ++i) x[static_cast<size_t>(i)] = i + 1;
    for (size_t s = 0; s < series.size(); ++s) {
        const auto& c = colours[s % 5];
        // Slots 0 and 1 hold the page and the ink, so series 0 takes slot 2. The five colours
        // repeat: series 5 looks like series 0.
        pls.scol0(static_cast<PLINT>(2 + s), c[0], c[1], c[2]);
        pls.col0(static_cast<PLINT>(2 + s));
        pls.width(2.5);
        std::vector<PLFLT> y(series[s].winRates.begin(), series[s].winRates.end());
        pls.line(levels, x.data(), y.data());
        pls.poin(levels, x.data(), y.data(), 17);
        char label[32];
        std::snprintf(label, sizeof label, "skill %.2g", static_cast<double>(series[s].skill));
        pls.ptex(levels - 3.0, 0.12 + 0.07 * static_cast<double>(s), 1, 0, 0, label);
    }
    return {};
}

#else

platform::Status WriteWinRateChart(const std::string& pngPath, const std::vector<WinRateSeries>&,
                                   const std::vector<int>&) {
    return platform::Fail(platform::ErrorCode::Unavailable, pngPath,
                          "this build has no chart support (install libplplot-dev and plplot-driver-cairo)");
}

#endif

}  // namespace app
