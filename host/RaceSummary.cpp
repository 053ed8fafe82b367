/*
 * Turns race results into report text: a fragment about the opponent for one race, and a closing
 * line that totals a whole series. Both functions only read the results they are given.
 */
#include "host/RaceSummary.h"

#include <cstdio>

std::string FormatOpponentPart(const RaceResult& result) {
    if (result.opponent.empty()) return "";
    std::string out = " first=" + std::string(FirstAtLineName(result.first)) + " opponent=\"";
    // Quotes, backslashes and control characters are dropped, not escaped, so a name can neither
    // close the quoted value early nor split the line.
    for (char c : result.opponent)
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) out += c;
    out += '"';
    if (result.outcome == RaceOutcome::Lost) out += result.lostAtLine ? " lost-by=line" : " lost-by=obstacle";
    return out;
}

std::string FormatRaceSummary(const std::vector<RaceResult>& results) {
    int wins = 0, byObstacle = 0, atLine = 0, timeouts = 0, ended = 0;
    double seconds = 0;
    for (const RaceResult& r : results) {
        if (r.outcome == RaceOutcome::Won) ++wins;
        if (r.outcome == RaceOutcome::Lost) ++(r.lostAtLine ? atLine : byObstacle);
        // Timeouts stay out of the mean but count as races: 30 s, 40 s and a timeout give
        // mean-time=35.00 over two, while win-rate divides by three.
        if (r.outcome == RaceOutcome::Timeout) {
            ++timeouts;
            continue;
        }
        ++ended;
        seconds += r.raceSeconds;
    }
    const int races = static_cast<int>(results.size());
    char line[200];
    std::snprintf(line, sizeof line,
                  "summary: races=%d wins=%d lost-obstacle=%d lost-line=%d timeouts=%d mean-time=%.2f win-rate=%.1f%%",
                  races, wins, byObstacle, atLine, timeouts, ended ? seconds / ended : 0.0,
                  races ? 100.0 * wins / races : 0.0);
    return line;
}
