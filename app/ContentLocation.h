#pragma once
#include <filesystem>
#include <string>

namespace app {

/// The folder that holds the running executable; empty where the platform cannot tell.
[[nodiscard]] std::filesystem::path ExecutableDir();

/// The content folder to use when no `--content` is given: `content` beside the executable, else
/// `../share/racer/content` from it (an installed prefix), else `sourceContentDir` (a build tree). Returns
/// `sourceContentDir` when no candidate is a folder, so the error names the folder the build was made from.
[[nodiscard]] std::string FindContentDir(const std::filesystem::path& executableDir,
                                         const std::string& sourceContentDir);

}  // namespace app
