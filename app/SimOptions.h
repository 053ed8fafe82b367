#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace app {

/// What `racer sim` was asked to do.
struct SimOptions {
    int level = 1;
    int races = 1;
    uint64_t seed = 1;
    float skill = 1.0f;
    bool skillGiven = false;
    bool levelGiven = false;  ///< else an input log's recorded level is raced
    bool seedGiven = false;   ///< else an input log's recorded seed is used
    std::string inputPath;    ///< scripted input log instead of the autopilot
    std::string tracePath;    ///< per-frame JSON lines
    std::string contentDir;
    bool stats = false;
    int fps = 60;                ///< frames per simulated second; the frame time is 1/fps
    float maxRaceSeconds = 300;  ///< a race still running after this long ends as a timeout
    int campaign = 0;            ///< races played through the level progression, 0: off
    std::string storePath;       ///< settings file of a campaign; empty: a throw-away file
    bool help = false;
    std::optional<std::string> analyticsUrl;  ///< where analytics events go; unset: $RACER_ANALYTICS_URL
    bool log = false;                         ///< keep the engine's logger on after start-up
};

/// Reads the arguments after `sim`; `defaultContentDir` is used unless `--content` is given. A bad flag or value is
/// one Usage diagnostic ("unknown option --frob", "--skill: expected a number in [0, 1], got 'x'"). Never throws.
[[nodiscard]] platform::Result<SimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                                           const std::string& defaultContentDir);

/// The generated help text listing every flag.
[[nodiscard]] std::string SimUsage();

}  // namespace app
