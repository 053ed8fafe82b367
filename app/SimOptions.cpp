/*
 * Turns the argument list into a checked set of options, and builds the help text from the same
 * flag definitions so that the two cannot drift apart. Parsing writes straight into the options
 * through references. A second pass then notes which flags were given, rejects combinations that
 * contradict each other and hands back the first problem as the error. Values that depend on an
 * input log or on the saved progression are left to the code that runs the races.
 */
#include "app/SimOptions.h"

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/ReportingFlags.h"

namespace app {

namespace {

// The flags are bound to `o` and `analyticsUrl` by reference and written during parsing, so both
// must outlive the returned object.
std::unique_ptr<CLI::App> SimCommandLine(SimOptions& o, std::string& analyticsUrl) {
    auto cli = NewCommandLine("racer sim",
                              "Runs races headless, as fast as the machine allows, with a fixed frame time. Prints one "
                              "line per race:\n  race <n>: level=<n> result=<won|lost|timeout> time=<seconds> "
                              "pickups=<n> hits=<n>");
    AddNumberFlag(*cli, "--level", o.level, 1, 9999, "a level number from 1", "level to race (default 1)");
    AddNumberFlag(*cli, "--races", o.races, 1, 1000000, "a count from 1 to 1000000",
                  "races to run one after the other (default 1); race k uses seed N+k-1");
    AddNumberFlag(*cli, "--seed", o.seed, "a non-negative integer",
                  "seed of every random draw, the game's and the autopilot's (default 1)");
    AddNumberFlag(*cli, "--skill", o.skill, 0.0f, 1.0f, "a number in [0, 1]",
                  "autopilot skill in [0, 1] (default 1): 1 plays well, lower notices late, misjudges,\n"
                  "drags noisily; not with --input");
    AddPathFlag(*cli, "--input", o.inputPath, "FILE",
                "play a scripted or recorded input log (see docs/input-log.md) instead of the autopilot;\n"
                "its recorded seed, level and frame times apply unless --seed or --level is given");
    AddPathFlag(*cli, "--trace", o.tracePath, "FILE",
                "write one JSON line per frame: positions, speeds, pickup state, drag, events");
    cli->add_flag("--stats", o.stats, "also print wall-clock figures: simulated seconds per second, physics share");
    AddNumberFlag(*cli, "--fps", o.fps, 10, 1000, "frames per second from 10 to 1000",
                  "frames per simulated second (default 60); physics steps at a fixed 1/50 s");
    AddNumberFlag(*cli, "--max-time", o.maxRaceSeconds, 1.0f, 86400.0f, "seconds from 1 to 86400",
                  "simulated seconds after which a race counts as a timeout (default 300)");
    // The lower bound of 1 leaves 0 to mean that no campaign was asked for.
    AddNumberFlag(*cli, "--campaign", o.campaign, 1, 1000000, "a count from 1 to 1000000",
                  "play N races through the saved level progression: the next level after a win, the same\n"
                  "again after a loss; lines add chapter=, levelInChapter=, virtual= and scene=");
    AddPathFlag(*cli, "--store", o.storePath, "FILE",
                "with --campaign: the settings file holding the position (a rerun resumes from it)");
    AddPathFlag(*cli, "--content", o.contentDir, "DIR", "content folder (default: the shipped content)");
    AddReportingFlags(*cli, analyticsUrl, o.log);
    cli->footer(std::string("Same seed and same input give byte-identical output and traces.\n") + kExitCodesFooter);
    return cli;
}

}  // namespace

platform::Result<SimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                             const std::string& defaultContentDir) {
    SimOptions o;
    // Set before parsing, so that --content overwrites it and its absence keeps it.
    o.contentDir = defaultContentDir;
    std::string analyticsUrl;
    auto cli = SimCommandLine(o, analyticsUrl);
    auto parsed = ParseCommandLine(*cli, args);
    if (!parsed) return parsed.Forward();
    o.help = *parsed == ParseOutcome::Help;
    // Counted rather than compared with the default: an explicit --seed 1 equals the default, yet
    // must win over the seed recorded in an input log.
    o.skillGiven = cli->count("--skill") > 0;
    o.levelGiven = cli->count("--level") > 0;
    o.seedGiven = cli->count("--seed") > 0;
    if (!o.inputPath.empty() && o.skillGiven)
        return platform::Fail(platform::ErrorCode::Usage, "--skill",
                              "steers the autopilot and cannot be used with --input");
    if (o.campaign > 0 && (cli->count("--level") > 0 || !o.inputPath.empty()))
        return platform::Fail(platform::ErrorCode::Usage, "--campaign",
                              "picks the levels from the saved progression and cannot be used with --level or --input");
    // Goes by the flag's presence, so an explicit empty URL is rejected and not mistaken for an
    // absent flag. Without the flag the optional stays unset, which is different from an empty
    // address.
    if (cli->count("--analytics-url") > 0) {
        if (auto url = CheckAnalyticsUrl(analyticsUrl); !url) return url.Forward();
        o.analyticsUrl = analyticsUrl;
    }
    // Without a campaign nothing would read the file, so the flag is refused instead of ignored.
    if (!o.storePath.empty() && o.campaign == 0)
        return platform::Fail(platform::ErrorCode::Usage, "--store", "holds a campaign's position: give --campaign N");
    return o;
}

std::string SimUsage() {
    // Only gives the flags something to bind to; nothing is parsed into it.
    SimOptions o;
    std::string analyticsUrl;
    return HelpText(*SimCommandLine(o, analyticsUrl));
}

}  // namespace app
