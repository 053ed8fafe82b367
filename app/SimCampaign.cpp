/*
 * Plays a run of races through the level progression kept in a settings file, with a new host on
 * that file for each race. Each pass reads the position, loads the current level, races it, prints
 * one line and moves the progression on after a win. The settings file is what carries the
 * position from one host to the next. After the last race one more host opens the same file and
 * prints the position it finds. The first failed step ends the campaign with its error.
 */
#include "app/SimCampaign.h"

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/ReportingFlags.h"
#include "host/GameHost.h"
#include "host/RaceSimulator.h"
#include "host/RaceSummary.h"
#include "levels/LevelSystem.h"
#include "platform/content/DirectorySource.h"

namespace app {

namespace {

constexpr const char* kCommand = "racer sim";

// Unsigned arithmetic wraps at 64 bits, and the odd factor gives distinct race seeds distinct
// autopilot seeds. The formula matches the one in SimCommand.cpp, so equal race seeds give equal
// autopilot seeds in both.
uint64_t AutopilotSeed(uint64_t raceSeed) { return raceSeed * 0x9E3779B97F4A7C15ull + 0x5A17ull; }

/// Removes a throw-away settings file (and SQLite's side files) when the campaign ends.
struct ScratchStore {
    // Left empty for a file the user named with --store, which must survive the run.
    std::string path;
    ~ScratchStore() {
        if (path.empty()) return;
        // The error_code overload keeps a failed removal from throwing out of the destructor; a
        // side file that does not exist is no error.
        std::error_code ec;
        for (const std::string& file : {path, GameHost::AnalyticsQueuePathFor(path)})
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file + suffix, ec);
    }
};

}  // namespace

int RunSimCampaign(const SimOptions& o, std::ostream& out, std::ostream& err) {
    // Declared ahead of the hosts, so it is destroyed after them and removes the files once they
    // are gone.
    ScratchStore scratch;
    std::string store = o.storePath;
    if (store.empty()) {
        store =
            (std::filesystem::temp_directory_path() / ("racer-campaign-" + std::to_string(getpid()) + ".db")).string();
        scratch.path = store;
    }
    std::vector<RaceResult> results;
    // One source for every race: its parsed documents are reused while the files stay unchanged.
    const auto source = std::make_shared<platform::content::DirectorySource>(o.contentDir);
    for (int race = 1; race <= o.campaign; ++race) {
        const uint64_t raceSeed = o.seed + static_cast<uint64_t>(race - 1);
        GameHost::Options gameOptions;
        gameOptions.contentDir = o.contentDir;
        gameOptions.contentSource = source;
        gameOptions.seed = raceSeed;
        gameOptions.settings = true;
        gameOptions.settingsPath = store;
        gameOptions.analyticsUrl = o.analyticsUrl;
        GameHost game(gameOptions);
        PrintNotices(kCommand, game, err);
        ZentroGame::LevelSystem::LevelSystem* progression = game.Progression();
        if (!progression)
            return Report(kCommand,
                          platform::Fail(platform::ErrorCode::ContentInvalid, GameHost::kProgressionAsset,
                                         "the content has no level progression to play through")
                              .diagnostics,
                          err);
        if (const platform::Status check = progression->Check(); !check) return Report(kCommand, check.Errors(), err);
        // Read before the race, because a win moves the position on and the line must describe the
        // level just raced.
        const int chapter = progression->CurrentChapterIndex();
        const int inChapter = progression->CurrentLevelIndexInChapter();
        const int virtualLevel = progression->VirtualLevelIndexForUI();
        if (const platform::Status load = game.LoadCurrentLevel(); !load) return Report(kCommand, load.Errors(), err);
        std::string scene;
        for (const platform::Scene* loaded : game.GetWorld().Scenes())
            if (loaded->Name() != "Game") scene = loaded->Name();
        RaceSimulator::Settings settings;
        settings.race = race;
        // Indexes count from 0 and levels from 1: index 4 is level 5.
        settings.level = progression->CurrentLevelIndex() + 1;
        settings.frameTime = 1.0f / static_cast<float>(o.fps);
        settings.maxRaceSeconds = o.maxRaceSeconds;
        settings.skill = o.skill;
        settings.autopilotSeed = AutopilotSeed(raceSeed);
        const platform::Result<RaceResult> run = RaceSimulator::Run(game, settings);
        if (!run)
            return Report(
                kCommand,
                platform::Fail(platform::ErrorCode::ContentInvalid, scene, run.Errors().front().message).diagnostics,
                err);
        const RaceResult& result = *run;
        out << FormatRaceLine(result) << " chapter=" << chapter << " levelInChapter=" << inChapter
            << " virtual=" << virtualLevel << " scene=" << scene << '\n';
        // Flushed before the position is saved, so a kill between the two repeats a printed level
        // instead of skipping an unprinted one.
        out.flush();
        // The result screen's buttons: the next level after a win (saved at once), the same level after a loss.
        if (result.outcome == RaceOutcome::Won) progression->ProceedToNextLevel();
        results.push_back(result);
    }
    if (results.size() > 1) out << FormatRaceSummary(results) << '\n';
    // Read back from the store by a fresh run, as the next start of the game would see it.
    GameHost::Options readBack;
    readBack.contentDir = o.contentDir;
    readBack.settings = true;
    readBack.settingsPath = store;
    readBack.analyticsUrl = o.analyticsUrl;
    GameHost next(readBack);
    if (const auto* progression = next.Progression())
        out << "saved: chapter=" << progression->CurrentChapterIndex()
            << " levelInChapter=" << progression->CurrentLevelIndexInChapter()
            << " virtual=" << progression->VirtualLevelIndexForUI() << " scene=Level"
            << progression->CurrentLevelIndex() + 1 << '\n';
    return kExitOk;
}

}  // namespace app
