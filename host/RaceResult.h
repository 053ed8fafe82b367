#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/FirstAtLine.h"

/// How one simulated race ended.
enum class RaceOutcome { Won, Lost, Timeout };

/// "won", "lost" or "timeout".
[[nodiscard]] std::string_view RaceOutcomeName(RaceOutcome outcome);

/// The figures of one simulated race.
struct RaceResult {
    int race = 1;
    int level = 1;
    RaceOutcome outcome = RaceOutcome::Timeout;
    double raceSeconds = 0;  ///< from the race start to its first end; to the time limit on a timeout
    int pickups = 0;         ///< car bodies, tires, paramotors and saws taken
    int hits = 0;            ///< obstacles hit, the losing hit included
    int64_t frames = 0;
    double simulatedSeconds = 0;  ///< every frame run, the settling after the end included
    double wallSeconds = 0;       ///< wall-clock time of the frame loop (not deterministic)
    double physicsSeconds = 0;    ///< of which in the physics step, when timed
    std::string opponent;         ///< the AI racer's name; empty without one
    FirstAtLine first = FirstAtLine::Nobody;
    bool lostAtLine = false;  ///< a loss because the other crew reached the line first (else to an obstacle)
};

/// "race 1: level=1 result=won time=23.52 pickups=5 hits=1", with the opponent part when there is an AI racer
/// (deterministic: no wall-clock figures).
[[nodiscard]] std::string FormatRaceLine(const RaceResult& result);
