#pragma once
#include <string>

#include "app/PlayOptions.h"

namespace app {

/// Opens the window and plays the level on a windowed GameHost until the window closes or the frame count is
/// reached; without a usable display (and no screenshot asked for) it runs headless races instead. Returns the
/// command's exit code; a level whose scenes have no Camera is an error.
[[nodiscard]] int RunWindowed(const PlayOptions& options);

/// Runs headless races ('racer sim') instead of the window, handing on the options that make sense without one.
[[nodiscard]] int FallBackToSim(const PlayOptions& options, const std::string& reason);

}  // namespace app
