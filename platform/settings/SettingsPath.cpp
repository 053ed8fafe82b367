/*
 * Picks the settings path from the command-line flag, then the environment, then fixed fallbacks,
 * without checking that the file exists.
 */
#include "platform/settings/SettingsPath.h"

#include <cstdlib>

#include "platform/log/Logger.h"

namespace platform {
namespace {

// Folds an unset and an empty variable into one case. The value is copied into the path, so later
// changes to the environment do not affect it.
std::optional<std::filesystem::path> NonEmptyEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path DefaultSettingsPath() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and would depend on the working folder.
    if (const auto dataHome = NonEmptyEnvironment("XDG_DATA_HOME"); dataHome && dataHome->is_absolute())
        return *dataHome / "racer" / "settings.db";
    if (const auto home = NonEmptyEnvironment("HOME")) return *home / ".local" / "share" / "racer" / "settings.db";
    return std::filesystem::path(".") / "racer-settings.db";
}

std::filesystem::path ResolveSettingsPath(std::optional<std::string> flag) {
    if (flag && !flag->empty()) return std::filesystem::path(*flag);
    const auto fromEnvironment = NonEmptyEnvironment("RACER_SETTINGS");
    std::filesystem::path resolved = fromEnvironment ? *fromEnvironment : DefaultSettingsPath();
    // A flag that gets this far is empty; warning after the choice lets the message name the path.
    if (flag) Logger::Instance().Warning("The settings path flag is empty; using '" + resolved.string() + "'.");
    return resolved;
}

}  // namespace platform
