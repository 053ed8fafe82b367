#pragma once
#include <string>
#include <vector>

#include "host/RaceResult.h"

/// The race line's part about the opponent: ` first=ai opponent="Mika"`, plus ` lost-by=line` or
/// ` lost-by=obstacle` for a loss; empty when the level has no AI racer.
[[nodiscard]] std::string FormatOpponentPart(const RaceResult& result);

/// The closing line of several races: "summary: races=100 wins=41 lost-obstacle=30 lost-line=27 timeouts=2
/// mean-time=31.42 win-rate=41.0%" (mean over the races that ended).
[[nodiscard]] std::string FormatRaceSummary(const std::vector<RaceResult>& results);
