#pragma once
#include <cstdint>
#include <string>
#include "platform/core/Result.h"

#include "host/RaceResult.h"
#include "host/RaceTracker.h"

namespace platform {
struct InputLog;
}
class GameHost;
class TraceWriter;

/// Runs one race in a loaded GameHost with the same frame loop as the game, at a fixed frame time, as fast as
/// the machine allows, undrawn unless the host has a screen: steered by the autopilot or by a scripted input log, until
/// the race has ended (and the win's delayed stop has passed) or the time limit is reached.
class RaceSimulator {
public:
    struct Settings {
        int race = 1;
        int level = 1;
        float frameTime = 1.0f / 60.0f;
        float maxRaceSeconds = 300;
        float skill = 1;
        uint64_t autopilotSeed = 1;
        /// Played instead of the autopilot when set, with its recorded frame times and end; it must outlive the call.
        const platform::InputLog* inputLog = nullptr;
        /// Per-frame records when set.
        TraceWriter* trace = nullptr;
    };

    /// Seconds run after the race end, so that the win's 0.5 s delayed stop is part of the run.
    static constexpr double kSettleSeconds = RaceTracker::kSettleSeconds;

    /// The race's figures; fails with ContentInvalid when the loaded scenes hold no player racer or race state.
    [[nodiscard]] static platform::Result<RaceResult> Run(GameHost& game, const Settings& settings);
};
