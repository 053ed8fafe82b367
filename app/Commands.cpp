/*
 * Picks the `racer` subcommand to run and hands it its arguments. The command tables are the
 * single source for this: RunRacer builds the top-level parser from the table it is given, then
 * walks the same table to find the entry that was chosen. Top-level flags are handled here, while
 * whatever follows a command name is passed on unread for that command to parse.
 */
#include "app/Commands.h"

#include <CLI/CLI.hpp>

#include "app/AnalyticsCommand.h"
#include "app/BalanceCommand.h"
#include "app/LevelCommand.h"
#include "app/PlayCommand.h"
#include "app/SimCommand.h"
#include "app/ValidateCommand.h"

namespace app {
namespace {

constexpr const char* kPlaySummary = "open the game window and play (headless races without a display)";

}  // namespace

// The table is built on the first call and lives until the program ends, so references into it
// stay valid.
const std::vector<Command>& CommandTable() {
    static const std::vector<Command> table{
        {"balance", "race every level at several skills and write the win rates as CSV and a PNG chart", RunBalance},
        {"level", "copy a level's track spline between its scene and its level asset (save-points, load-points)",
         RunLevel},
        {"play", kPlaySummary, [](const std::vector<std::string>& args) { return RunPlay(args); }},
        {"sim", "run races headless with an autopilot or a scripted input log", RunSim},
        {"validate", "check every content file (scenes, templates, assets)", RunValidate},
        {"analytics", "list the analytics events waiting to be sent (dump)", RunAnalytics},
    };
    return table;
}

const std::vector<Command>& PageCommandTable() {
    // The lambda asks for this table only when the command runs, after the static is complete, so
    // building the table does not re-enter itself.
    static const std::vector<Command> table{
        {"play", kPlaySummary, [](const std::vector<std::string>& args) { return RunPlay(args, PageCommandTable()); }},
    };
    return table;
}

// Needs a table with at least one entry, because the fallback takes the first.
const Command& DefaultCommand(const std::vector<Command>& commands) {
    for (const Command& command : commands)
        if (command.name == "play") return command;
    return commands.front();  // unreachable while the table has `play`
}

int RunRacer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunRacer(CommandTable(), args, out, err);
}

int RunRacer(const std::vector<Command>& commands, const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err) {
    // Settled before a parser exists, so a bare `racer` starts the default command with no
    // arguments.
    if (args.empty()) return DefaultCommand(commands).run({});
    auto cli = NewCommandLine("racer", std::string("racer ") + RACER_VERSION +
                                           ": a two-person crew races along a track, builds a car on the way, and "
                                           "beats the AI crew to the line.");
    bool version = false;
    cli->add_flag("--version", version, "print the version and exit");
    // Zero commands must be allowed for `racer --version` to parse.
    cli->require_subcommand(0, 1);
    for (const Command& command : commands) {
        // The command parses its own flags, --help among them.
        CLI::App* sub = cli->add_subcommand(command.name, command.summary);
        // Parsing stops at the command name and the rest stays in remaining(). Without this, the
        // top level would reject flags that only the command knows.
        sub->prefix_command();
        // An empty help flag removes CLI11's built-in one, which would otherwise catch `racer sim
        // --help` here.
        sub->set_help_flag();
        sub->group("commands");
    }
    cli->footer(std::string("'racer <command> --help' lists a command's options. ") + kExitCodesFooter);
    auto parsed = ParseCommandLine(*cli, args);
    if (!parsed) {
        // A word where a command belongs is a command the build does not have.
        const auto extras = cli->remaining();
        // `racer frob` becomes "unknown command 'frob'", while `racer --frob` keeps the
        // unknown-option message from ParseCommandLine.
        if (!extras.empty() && !extras.front().starts_with("-"))
            return Report(
                "racer",
                platform::Fail(platform::ErrorCode::Usage, "", "unknown command '" + extras.front() + "'").diagnostics,
                err);
        return Report("racer", parsed.Errors(), err);
    }
    if (*parsed == ParseOutcome::Help) {
        out << HelpText(*cli);
        return kExitOk;
    }
    // Comes before the dispatch, so --version wins even when a command is named as well.
    if (version) {
        out << "racer " << RACER_VERSION << '\n';
        return kExitOk;
    }
    // `racer sim --level 3` calls the sim entry with {"--level", "3"}; its exit code becomes that
    // of `racer`.
    for (const Command& command : commands)
        if (CLI::App* sub = cli->get_subcommand(command.name); sub->parsed()) return command.run(sub->remaining());
    // Reached when the arguments parsed but neither named a command nor asked for the version.
    out << HelpText(*cli);
    return kExitOk;
}

}  // namespace app
