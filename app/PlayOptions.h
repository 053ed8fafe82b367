#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/screen/Screen.h"

namespace app {

/// What `racer play` was asked to do.
struct PlayOptions {
    int frames = -1;  ///< -1: until the window closes
    std::string screenshot;
    std::string recordPath;  ///< input log of the played race, for `racer sim --input`
    bool autopilot = false;
    int width = platform::Screen::kDefaultWidth;
    int height = platform::Screen::kDefaultHeight;
    bool vsync = true;
    bool gles = false;
    bool stats = false;
    bool fixedStep = false;  ///< 1/60 s of game time per frame however long the frame took
    bool mute = false;
    int level = 0;      ///< 0: the saved position of the level progression
    std::string scene;  ///< a scene run on its own instead of "Game" and a level; empty: the level flow
    uint64_t seed = 1;
    std::string contentDir;
    std::optional<std::string> settings;
    platform::SafeAreaInsets insets;
    bool help = false;
    std::optional<std::string> analyticsUrl;  ///< where analytics events go; unset: $RACER_ANALYTICS_URL
    bool log = false;                         ///< keep the engine's logger on after start-up
};

/// Reads the arguments after `play`; `defaultContentDir` is used unless `--content` is given. A bad flag or value is
/// one Usage diagnostic, as for every command. Never throws.
[[nodiscard]] platform::Result<PlayOptions> ParsePlayOptions(const std::vector<std::string>& args,
                                                             const std::string& defaultContentDir);

/// The generated help text listing every flag.
[[nodiscard]] std::string PlayUsage();

}  // namespace app
