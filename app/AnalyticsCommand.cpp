/*
 * Backs `racer analytics`: turns a command line into the path of a queue file, opens that queue
 * and prints its events. RunAnalyticsCommand works as a row of early exits, parse errors and help
 * first, then the flag rules, then a missing file, so the queue is opened only once the request is
 * known to make sense. Event lines go to `out` and all messages and the summary to `err`, which
 * keeps `out` pure JSON lines for a pipe.
 */
#include "app/AnalyticsCommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>

#include "app/CommandLine.h"
#include "host/GameHost.h"
#include "platform/analytics/AnalyticsQueue.h"
#include "platform/settings/SettingsPath.h"

namespace app {

namespace {

constexpr const char* kCommand = "racer analytics";

struct AnalyticsFlags {
    std::string action;
    std::string settings;
    std::string queue;
};

std::unique_ptr<CLI::App> AnalyticsCommandLine(AnalyticsFlags& f) {
    auto cli = NewCommandLine(kCommand,
                              "Looks at the analytics events the game has queued and not yet sent.\n"
                              "  dump   print each queued event as one JSON line, oldest first");
    cli->add_option("ACTION", f.action, "what to do: dump");
    AddPathFlag(*cli, "--settings", f.settings, "PATH",
                "the settings file whose queue to read (default: $RACER_SETTINGS or the per-user file)");
    AddPathFlag(*cli, "--queue", f.queue, "FILE", "read this queue file instead");
    cli->footer(kExitCodesFooter);
    return cli;
}

}  // namespace

int RunAnalyticsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    AnalyticsFlags f;
    auto cli = AnalyticsCommandLine(f);
    auto parsed = ParseCommandLine(*cli, args);
    if (!parsed) return Report(kCommand, parsed.Errors(), err);
    if (*parsed == ParseOutcome::Help) {
        out << HelpText(*cli);
        return kExitOk;
    }
    // ACTION is not marked as required for the parser, so a missing one arrives here as an empty
    // string and gets its own wording.
    if (f.action != "dump")
        return Report(
            kCommand,
            platform::Fail(platform::ErrorCode::Usage, "ACTION",
                           f.action.empty() ? "expected an action: dump" : "expected dump, got '" + f.action + "'")
                .diagnostics,
            err);
    // Empty means "not given" here; AddPathFlag refuses an empty path, so the two cases can't be
    // confused.
    if (!f.settings.empty() && !f.queue.empty())
        return Report(
            kCommand,
            platform::Fail(platform::ErrorCode::Usage, "--queue", "give --settings or --queue, not both").diagnostics,
            err);
    // --queue wins outright; otherwise the settings path is resolved first, with nullopt asking
    // for the default, and the queue path is derived from it.
    const std::string path =
        !f.queue.empty()
            ? f.queue
            : GameHost::AnalyticsQueuePathFor(
                  platform::ResolveSettingsPath(f.settings.empty() ? std::nullopt : std::optional(f.settings))
                      .string());
    std::error_code ec;
    // Tested before Open, so that a missing queue counts as zero events and exit 0 instead of an
    // error.
    if (!std::filesystem::exists(path, ec)) {
        err << "0 events queued: there is no analytics queue at " << path << '\n';
        return kExitOk;
    }
    auto queue = platform::analytics::AnalyticsQueue::Open(path);
    if (!queue) return Report(kCommand, queue.Errors(), err);
    auto events = (*queue)->Oldest((*queue)->Count());
    if (!events) return Report(kCommand, events.Errors(), err);
    for (const auto& event : *events) out << event.json << '\n';
    // Flushed before the summary, so the events come first when both streams share a terminal.
    out.flush();
    err << events->size() << " events queued in " << path << ", " << (*queue)->DroppedCount()
        << " dropped to stay within " << (*queue)->Capacity() << '\n';
    return kExitOk;
}

int RunAnalytics(const std::vector<std::string>& args) { return RunAnalyticsCommand(args, std::cout, std::cerr); }

}  // namespace app
