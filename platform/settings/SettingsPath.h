#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// The per-user settings file: $XDG_DATA_HOME/racer/settings.db, else $HOME/.local/share/racer/settings.db, else
/// ./racer-settings.db; an empty or relative XDG_DATA_HOME and an empty HOME count as unset.
[[nodiscard]] std::filesystem::path DefaultSettingsPath();

/// The settings file to open: a non-empty command-line flag value wins, then a non-empty $RACER_SETTINGS, then
/// DefaultSettingsPath(); an empty flag value is ignored with a warning.
[[nodiscard]] std::filesystem::path ResolveSettingsPath(std::optional<std::string> flag);

}  // namespace platform
