/*
 * Dispatches the command line to a registered command. The first argument decides the path: help
 * and version are answered here, a leading dash or no argument goes to the default command, and
 * any other word is looked up in the command table. The chosen command's return value becomes the
 * exit status.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"

namespace {

void PrintHelp() {
    std::printf("racer %s: a two-person crew races along a track, builds a car on the way, and beats the AI crew to the line.\n\n",
                RACER_VERSION);
    std::printf("usage: racer <command> [options]\n       racer --help | --version\n\ncommands:\n");
    // Sorting works on a local copy, so listing the commands does not reorder the table.
    auto commands = app::CommandTable();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : commands) std::printf("  %-10s %s\n", c.name.c_str(), c.summary.c_str());
    std::printf("\n'racer <command> --help' lists a command's options.\n");
}

/// The command run when none is named: the first of these that is registered.
const app::Command* DefaultCommand() {
    // The outer loop runs over the names, so 'play' wins over 'sim' wherever each stands in the
    // table.
    for (const char* name : {"play", "sim"})
        for (const auto& c : app::CommandTable())
            if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        PrintHelp();
        return app::kExitOk;
    }
    if (!args.empty() && args[0] == "--version") {
        std::printf("racer %s\n", RACER_VERSION);
        return app::kExitOk;
    }
    if (args.empty() || args[0].starts_with("-")) {
        const app::Command* fallback = DefaultCommand();
        if (!fallback) {
            PrintHelp();
            return args.empty() ? app::kExitOk : app::kExitUsage;
        }
        // Passed on whole: args[0] is an option here, not a command name to strip.
        return fallback->run(args);
    }
    // The command sees only what follows its name: 'racer validate DIR' runs it with {DIR}.
    for (const auto& c : app::CommandTable())
        if (c.name == args[0]) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    std::fprintf(stderr, "racer: unknown command '%s' (see 'racer --help')\n", args[0].c_str());
    return app::kExitUsage;
}
