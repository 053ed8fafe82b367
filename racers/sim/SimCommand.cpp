/*
 * Runs a series of headless races from the command line and prints a line for each finished one.
 * Everything the races share (options, content check, input log, trace file) is settled before the
 * first race, and then each race gets a world of its own. Totals build up across the loop for the
 * closing summary and statistics. Exit code 2 stands for a request that cannot be met as given,
 * such as bad options or an unknown level, and 1 for content, simulation or trace writing that
 * fails.
 */
#include "racers/sim/SimCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/content/ContentValidator.h"
#include "platform/input/InputLog.h"
#include "racers/sim/HeadlessGame.h"
#include "racers/sim/RaceSimulator.h"
#include "racers/sim/RaceSummary.h"
#include "racers/sim/SimOptions.h"
#include "racers/sim/TraceWriter.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

/// The autopilot draws from its own generator, seeded apart from the world's.
uint64_t AutopilotSeed(uint64_t raceSeed) { return raceSeed * 0x9E3779B97F4A7C15ull + 0x5A17ull; }

// A wall time of zero gives zeros instead of a division by zero. For example, 120 simulated
// seconds in 0.5 wall seconds with 0.1 of physics print as 240 simulated s per wall s and 20.0%.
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
    const SimOptionsParse parsed = ParseSimOptions(args, defaultContentDir);
    if (!parsed.Ok()) {
        err << "racer sim: " << parsed.error << '\n';
        return kExitUsage;
    }
    const SimOptions& o = parsed.options;
    if (o.help) {
        out << SimUsage();
        return kExitOk;
    }
    // With an error code the check does not throw; a path that cannot be examined counts as not a
    // folder.
    std::error_code ec;
    if (!std::filesystem::is_directory(o.contentDir, ec)) {
        err << "racer sim: content folder '" << o.contentDir << "' does not exist\n";
        return kExitUsage;
    }
    // The whole content set is checked up front, so a broken file is reported even if this level does not use it.
    if (!platform::content::CheckContentAtStartup(o.contentDir, err)) return kExitFailure;
    // Parsed before the trace file is opened, so a bad log ends the command without emptying an
    // existing trace.
    std::optional<platform::InputLog> inputLog;
    if (!o.inputPath.empty()) {
        platform::InputLogParseResult loaded = platform::LoadInputLog(o.inputPath);
        if (!loaded.Ok()) {
            for (const auto& e : loaded.errors) err << "racer sim: " << o.inputPath << ": " << e << '\n';
            return kExitUsage;
        }
        inputLog = std::move(loaded.log);
    }
    std::ofstream traceFile;
    // Declared after the stream it writes to, so it is destroyed first.
    std::unique_ptr<TraceWriter> trace;
    if (!o.tracePath.empty()) {
        traceFile.open(o.tracePath, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            err << "racer sim: cannot write trace file '" << o.tracePath << "'\n";
            return kExitUsage;
        }
        trace = std::make_unique<TraceWriter>(traceFile);
    }

    double simulated = 0, wall = 0, physics = 0;
    int64_t frames = 0;
    std::vector<RaceResult> results;
    for (int race = 1; race <= o.races; ++race) {
        // Race 1 uses the given seed and later ones count up: seed 7 with three races gives 7, 8
        // and 9. The autopilot's seed is derived from the same number.
        const uint64_t raceSeed = o.seed + static_cast<uint64_t>(race - 1);
        HeadlessGame::Options gameOptions;
        gameOptions.contentDir = o.contentDir;
        gameOptions.seed = raceSeed;
        gameOptions.timePhysics = o.stats;
        // A new game per race, so no world state carries over and the physics time starts at zero.
        HeadlessGame game(gameOptions);
        const HeadlessGame::LevelLoad load = game.LoadLevel(o.level);
        if (!load.Ok()) {
            for (const auto& e : load.errors) err << "racer sim: " << e << '\n';
            return load.status == HeadlessGame::LevelLoad::Status::UnknownLevel ? kExitUsage : kExitFailure;
        }
        RaceSimulator::Settings settings;
        settings.race = race;
        settings.level = o.level;
        settings.frameTime = 1.0f / static_cast<float>(o.fps);
        settings.maxRaceSeconds = o.maxRaceSeconds;
        settings.skill = o.skill;
        settings.autopilotSeed = AutopilotSeed(raceSeed);
        // Points into the optional that outlives the loop; the races share one log, and null means
        // none was given.
        settings.inputLog = inputLog ? &*inputLog : nullptr;
        settings.trace = trace.get();
        RaceResult result;
        std::string error;
        if (!RaceSimulator::Run(game, settings, result, error)) {
            err << "racer sim: " << error << '\n';
            return kExitFailure;
        }
        out << FormatRaceLine(result) << '\n';
        // Flushed at once, so finished races remain on the output even if a later one ends the
        // command early.
        out.flush();
        simulated += result.simulatedSeconds;
        wall += result.wallSeconds;
        physics += result.physicsSeconds;
        frames += result.frames;
        results.push_back(result);
    }
    // The stream buffers its writes, so a full disk may show up no earlier than this flush; it is
    // checked before success is reported.
    if (trace) {
        traceFile.flush();
        if (!traceFile) {
            err << "racer sim: writing trace file '" << o.tracePath << "' failed\n";
            return kExitFailure;
        }
    }
    if (results.size() > 1) out << FormatRaceSummary(results) << '\n';
    if (o.stats) out << FormatStats(simulated, wall, physics, frames) << '\n';
    return kExitOk;
}
