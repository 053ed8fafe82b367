#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

/// One `racer` subcommand: its name, a one-line summary, and its entry point taking the arguments after its name.
struct Command {
    std::string name;
    std::string summary;
    std::function<int(const std::vector<std::string>& args)> run;
};

/// Every subcommand, in the order `racer --help` lists them.
[[nodiscard]] const std::vector<Command>& CommandTable();

/// The browser page's commands: `play` alone, which the page always runs, so that the page does not download the
/// authoring and headless commands.
[[nodiscard]] const std::vector<Command>& PageCommandTable();

/// The command a bare `racer` runs: `play`, wherever the table lists it.
[[nodiscard]] const Command& DefaultCommand(const std::vector<Command>& commands = CommandTable());

/// `racer` itself: parses the command name and the top-level flags (--help, --version) and hands the remaining
/// arguments to the command. No arguments at all run `play`; an unknown flag or command is a usage error (2).
[[nodiscard]] int RunRacer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// `racer` with the given commands only: a command the table lacks is an unknown command (2).
[[nodiscard]] int RunRacer(const std::vector<Command>& commands, const std::vector<std::string>& args,
                           std::ostream& out, std::ostream& err);

}  // namespace app
