/*
 * Runs headless races from a command line and prints one result line for each. Arguments, content,
 * input log, level and trace file are checked in that order, so a bad one ends the command before
 * a race starts. A campaign branches off once the content has passed. Otherwise each race gets its
 * own host and seed, while the content source, the input log and the trace writer are shared
 * between them. Times and frame counts add up across the races for the closing statistics.
 */
#include "app/SimCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/ReadablePath.h"
#include "app/ReportingFlags.h"
#include "app/SimCampaign.h"
#include "app/SimOptions.h"
#include "host/GameHost.h"
#include "host/RaceSimulator.h"
#include "host/RaceSummary.h"
#include "host/TraceWriter.h"
#include "platform/content/ContentValidator.h"
#include "platform/content/DirectorySource.h"
#include "platform/input/InputLog.h"

namespace app {

namespace {

constexpr const char* kCommand = "racer sim";

/// The autopilot draws from its own generator, seeded apart from the world's.
uint64_t AutopilotSeed(uint64_t raceSeed) { return raceSeed * 0x9E3779B97F4A7C15ull + 0x5A17ull; }

// A wall time of 0 gives 0 for both ratios instead of a division by zero. 120 simulated seconds in
// 0.5 wall seconds, 0.1 of them physics, print as 240 simulated s per wall s and 20.0%.
std::string FormatStats(double simulated, double wall, double physics, int64_t frames) {
    char line[200];
    const double speed = wall > 0 ? simulated / wall : 0;
    const double share = wall > 0 ? 100.0 * physics / wall : 0;
    std::snprintf(line, sizeof line,
                  "stats: %.2f simulated s in %.3f wall s (%.0f simulated s per wall s), %lld frames, physics step "
                  "%.1f%% of frame time",
                  simulated, wall, speed, static_cast<long long>(frames), share);
    return line;
}

}  // namespace

int RunSimCommand(const std::vector<std::string>& args, const std::string& defaultContentDir, std::ostream& out,
                  std::ostream& err) {
    const platform::Result<SimOptions> parsed = ParseSimOptions(args, defaultContentDir);
    if (!parsed) return Report(kCommand, parsed.Errors(), err);
    SimOptions o = *parsed;
    ApplyLogFlag(o.log);
    // Help comes before the content checks, so it works without a readable content folder.
    if (o.help) {
        out << SimUsage();
        return kExitOk;
    }
    if (auto readable = CheckReadableDirectory(o.contentDir); !readable)
        return Report(kCommand, readable.Errors(), err);
    // The whole content set is checked up front, so a broken file is reported even if this level does not use it.
    if (!platform::content::CheckContentAtStartup(o.contentDir, err)) return kExitFailure;
    // Branches off ahead of the level check below, since a campaign takes its levels from the
    // progression and not from --level.
    if (o.campaign > 0) return RunSimCampaign(o, out, err);
    std::optional<platform::InputLog> inputLog;
    if (!o.inputPath.empty()) {
        if (auto readable = CheckReadableFile(o.inputPath); !readable) return Report(kCommand, readable.Errors(), err);
        platform::Result<platform::InputLog> loaded = platform::LoadInputLog(o.inputPath);
        if (!loaded) return Report(kCommand, loaded.Errors(), err);
        inputLog = std::move(loaded).Value();
        // A recorded run replays on its own seed and level unless the flags say otherwise.
        if (inputLog->seed && !o.seedGiven) o.seed = *inputLog->seed;
        if (inputLog->level && !o.levelGiven) o.level = *inputLog->level;
    }
    // Runs after the input log is read, because the log may have replaced the level.
    if (auto listed = CheckLevelListed(o.contentDir, o.level); !listed) return Report(kCommand, listed.Errors(), err);
    std::ofstream traceFile;
    std::unique_ptr<TraceWriter> trace;
    if (!o.tracePath.empty()) {
        // Opening empties an existing file, even if a later step fails.
        traceFile.open(o.tracePath, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            // Taken at once, before another library call can overwrite errno.
            const std::string reason = std::strerror(errno);
            return Report(
                kCommand,
                platform::Fail(platform::ErrorCode::IoFailed, o.tracePath, "cannot write: " + reason).diagnostics, err);
        }
        trace = std::make_unique<TraceWriter>(traceFile);
    }

    double simulated = 0, wall = 0, physics = 0;
    int64_t frames = 0;
    std::vector<RaceResult> results;
    // One source for every race: its parsed documents are reused while the files stay unchanged.
    const auto source = std::make_shared<platform::content::DirectorySource>(o.contentDir);
    for (int race = 1; race <= o.races; ++race) {
        // Race 1 uses the seed itself: --seed 10 gives race 3 the seed 12.
        const uint64_t raceSeed = o.seed + static_cast<uint64_t>(race - 1);
        GameHost::Options gameOptions;
        gameOptions.contentDir = o.contentDir;
        gameOptions.contentSource = source;
        gameOptions.seed = raceSeed;
        gameOptions.timePhysics = o.stats;
        gameOptions.analyticsUrl = o.analyticsUrl;
        GameHost game(gameOptions);
        PrintNotices(kCommand, game, err);
        if (const platform::Status load = game.LoadLevel(o.level); !load) return Report(kCommand, load.Errors(), err);
        RaceSimulator::Settings settings;
        settings.race = race;
        settings.level = o.level;
        settings.frameTime = 1.0f / static_cast<float>(o.fps);
        settings.maxRaceSeconds = o.maxRaceSeconds;
        settings.skill = o.skill;
        settings.autopilotSeed = AutopilotSeed(raceSeed);
        // Points into the optional above, which outlives the loop; each race replays the same log.
        // Null leaves the driving to the autopilot.
        settings.inputLog = inputLog ? &*inputLog : nullptr;
        settings.trace = trace.get();
        const platform::Result<RaceResult> run = RaceSimulator::Run(game, settings);
        if (!run) return Report(kCommand, run.Errors(), err);
        const RaceResult& result = *run;
        out << FormatRaceLine(result) << '\n';
        out.flush();
        simulated += result.simulatedSeconds;
        wall += result.wallSeconds;
        physics += result.physicsSeconds;
        frames += result.frames;
        results.push_back(result);
    }
    if (trace) {
        // Flushing pushes out what is still buffered, and a stream keeps its error state, so this
        // one test also catches a write that failed during an earlier race.
        traceFile.flush();
        if (!traceFile)
            return Report(kCommand,
                          platform::Fail(platform::ErrorCode::IoFailed, o.tracePath, "writing failed").diagnostics,
                          err);
    }
    if (results.size() > 1) out << FormatRaceSummary(results) << '\n';
    if (o.stats) out << FormatStats(simulated, wall, physics, frames) << '\n';
    // Lost and timed-out races still count as a successful run.
    return kExitOk;
}

int RunSim(const std::vector<std::string>& args) {
    return RunSimCommand(args, DefaultContentDir(), std::cout, std::cerr);
}

}  // namespace app
