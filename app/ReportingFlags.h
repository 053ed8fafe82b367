#pragma once
#include <ostream>
#include <string>

#include "platform/core/Result.h"

namespace CLI {
class App;
}
class GameHost;

namespace app {

/// Adds `--analytics-url URL` and `--log` to a command that runs the game (play, sim).
void AddReportingFlags(CLI::App& cli, std::string& analyticsUrl, bool& log);

/// An analytics endpoint must be an http:// or https:// address with a host; anything else is a Usage error.
[[nodiscard]] platform::Status CheckAnalyticsUrl(const std::string& url);

/// With `--log` the engine's logger, switched off at start-up, is switched on again for the command.
void ApplyLogFlag(bool log);

/// Prints the host's notices (a damaged settings or analytics file) to `err` as "<command>: <line>", unless the
/// engine's logger is on and has written them already.
void PrintNotices(const char* command, const GameHost& host, std::ostream& err);

}  // namespace app
