#pragma once
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace app {

/// One line of the chart: a skill's win rate (0..1) for levels 1..n.
struct WinRateSeries {
    float skill = 1;
    std::vector<double> winRates;
};

/// Draws win rate per level, one line per skill, into a PNG; Unavailable in a build without the plotting library.
[[nodiscard]] platform::Status WriteWinRateChart(const std::string& pngPath, const std::vector<WinRateSeries>& series,
                                                 const std::vector<int>& chapterStarts);

}  // namespace app
