#pragma once
#include <string>

namespace app {

/// The content directory used when a command is given none: found relative to the executable (see FindContentDir).
[[nodiscard]] std::string DefaultContentDir();

/// Start-up gate for `play` and `sim`: validates the content directory and, when anything is wrong, prints every
/// problem as "FILE: /json/pointer: message" to standard error and returns false; the command then exits 1.
[[nodiscard]] bool EnsureValidContent(const std::string& contentDir = DefaultContentDir());

}  // namespace app
