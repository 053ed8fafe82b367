#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// `racer level save-points N` / `racer level load-points N`: copies the track spline of level scene N into its
/// level asset file (world space), or the asset's points back into the scene file; prints what changed.
[[nodiscard]] int RunLevelCommand(const std::vector<std::string>& args, const std::string& defaultContentDir,
                                  std::ostream& out, std::ostream& err);
[[nodiscard]] int RunLevel(const std::vector<std::string>& args);

}  // namespace app
