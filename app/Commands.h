#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// One `racer` subcommand: its name, a one-line summary, and its entry point taking the remaining arguments.
struct Command {
    std::string name;
    std::string summary;
    std::function<int(const std::vector<std::string>& args)> run;
};

/// Subcommands register themselves here from their own files, so main never changes when one is added.
std::vector<Command>& CommandTable();

/// Adds a command at static-initialisation time: `static app::CommandRegistration reg{{"sim", "...", Run}};`
struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

/// Exit codes shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

}  // namespace app
