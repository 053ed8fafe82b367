#pragma once
#include <string>

#include "platform/core/Result.h"

namespace app {

/// The content directory used when a command is given none: found relative to the executable (see FindContentDir).
[[nodiscard]] std::string DefaultContentDir();

/// Start-up gate for `play` and `sim`: validates the content directory and, when anything is wrong, prints every
/// problem as "FILE: /json/pointer: message" to standard error and returns false; the command then exits 1.
[[nodiscard]] bool EnsureValidContent(const std::string& contentDir = DefaultContentDir());

/// Checks that the build's scene list of `contentDir` has the scene "Level<level>", before anything is opened;
/// a level it lacks is a Usage error on --level, a broken or missing project.json is ContentInvalid.
[[nodiscard]] platform::Status CheckLevelListed(const std::string& contentDir, int level);
/// Checks that `contentDir` has the scene file scenes/<name>.scene.json, before anything is opened; a name it lacks
/// is a Usage error on --scene that names every scene there is.
[[nodiscard]] platform::Status CheckSceneNamed(const std::string& contentDir, const std::string& name);

}  // namespace app
