#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/Screen.h"

namespace app {

/// What `racer play` was asked to do.
struct PlayOptions {
    int frames = -1;  ///< -1: until the window closes
    std::string screenshot;
    bool autopilot = false;
    int width = platform::Screen::kDefaultWidth;
    int height = platform::Screen::kDefaultHeight;
    bool vsync = true;
    bool gles = false;
    bool stats = false;
    bool mute = false;
    int level = 1;
    uint64_t seed = 1;
    std::string contentDir;
    std::optional<std::string> settings;
    platform::SafeAreaInsets insets;
};

}  // namespace app
