/*
 * Renders a race's figures as one line of text, with the opponent part appended.
 */
#include "host/RaceResult.h"

#include <cstdio>

#include "host/RaceSummary.h"

std::string_view RaceOutcomeName(RaceOutcome outcome) {
    switch (outcome) {
        case RaceOutcome::Won: return "won";
        case RaceOutcome::Lost: return "lost";
        case RaceOutcome::Timeout: return "timeout";
    }
    // Reached only by a value outside the enumerators.
    return "timeout";
}

std::string FormatRaceLine(const RaceResult& result) {
    char line[160];
    // A string_view need not end in a null, so its length is passed as the precision, which must
    // be an int.
    std::snprintf(line, sizeof line, "race %d: level=%d result=%.*s time=%.2f pickups=%d hits=%d", result.race,
                  result.level, static_cast<int>(RaceOutcomeName(result.outcome).size()),
                  RaceOutcomeName(result.outcome).data(), result.raceSeconds, result.pickups, result.hits);
    return line + FormatOpponentPart(result);
}
