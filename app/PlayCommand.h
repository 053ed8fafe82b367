#pragma once
#include <string>
#include <vector>

#include "app/Commands.h"

namespace app {

/// `racer play`: checks the flags, the content and the level before anything opens, then plays in the window, or
/// runs `racer sim` without a display. Returns 0, 1 (content or set-up failed) or 2 (bad command line).
[[nodiscard]] int RunPlay(const std::vector<std::string>& args);

/// `racer play` in a racer with the given commands: without a display it runs their `sim`, if they have one.
[[nodiscard]] int RunPlay(const std::vector<std::string>& args, const std::vector<Command>& commands);

}  // namespace app
