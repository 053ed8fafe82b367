/*
 * Measures how hard each level is by simulating races and counting wins. RunBalanceCommand reads
 * the chapter layout from a probe host, fills a grid of Cells indexed by skill and level, and then
 * derives the CSV, the printed chapter table and the chart from that one grid. Nothing is written
 * until all races have run, so a failing race leaves earlier output files untouched. Runs depend
 * on the seed flag, since both the race seed and the autopilot seed are computed from it.
 */
#include "app/BalanceCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/BalanceChart.h"
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "host/GameHost.h"
#include "host/RaceSimulator.h"
#include "levels/LevelSystem.h"
#include "platform/content/DirectorySource.h"

namespace app {

namespace {

constexpr const char* kCommand = "racer balance";

// Gives the autopilot a seed of its own that still follows from the race seed, so a race can be
// repeated. The unsigned product wraps on overflow, which is well defined; race seed 0 gives
// 0x5A17.
uint64_t AutopilotSeed(uint64_t raceSeed) { return raceSeed * 0x9E3779B97F4A7C15ull + 0x5A17ull; }

// Tally for one level at one skill; the closing table also uses it to add up a whole chapter.
struct Cell {
    int wins = 0;
    int races = 0;
    // The cast makes 7 wins of 10 give 0.7 instead of the integer 0, and a cell without races
    // gives 0 instead of dividing by zero.
    [[nodiscard]] double Rate() const { return races ? static_cast<double>(wins) / races : 0; }
};

}  // namespace

int RunBalanceCommand(const std::vector<std::string>& args, const std::string& defaultContentDir, std::ostream& out,
                      std::ostream& err) {
    int races = 10;
    std::vector<float> skills{1.0f, 0.85f, 0.7f};
    uint64_t seed = 1;
    std::string csvPath = "balance.csv", chartPath = "balance.png", contentDir = defaultContentDir;
    auto cli = NewCommandLine(kCommand,
                              "Races every level of the level progression M times at each skill and writes the win "
                              "rate per level and skill as CSV and a PNG chart.");
    AddNumberFlag(*cli, "--races", races, 1, 10000, "a count from 1 to 10000",
                  "races per level and skill (default 10)");
    cli->add_option("--skills", skills, "autopilot skills in [0, 1] (default 1 0.85 0.7)")
        ->check(CLI::Range(0.0f, 1.0f))
        ->expected(1, 16);
    AddNumberFlag(*cli, "--seed", seed, "a non-negative integer", "seed of the first race of each cell (default 1)");
    AddPathFlag(*cli, "--csv", csvPath, "FILE", "the table (default balance.csv)");
    AddPathFlag(*cli, "--chart", chartPath, "FILE", "the chart, PNG (default balance.png)");
    AddPathFlag(*cli, "--content", contentDir, "DIR", "content folder (default: the shipped content)");
    auto parsed = ParseCommandLine(*cli, args);
    if (!parsed) return Report(kCommand, parsed.Errors(), err);
    if (*parsed == ParseOutcome::Help) {
        out << HelpText(*cli);
        return kExitOk;
    }
    if (!EnsureValidContent(contentDir)) return kExitFailure;

    // Chapters of two and three levels give {0, 0, 1, 1, 1}. Levels count from 1 and this index
    // from 0, so level 3 is entry 2, in chapter index 1.
    std::vector<int> chapterOf;  // by global level index
    {
        // This host only serves to read the progression; the block ends its life before the races
        // start.
        GameHost::Options o;
        o.contentDir = contentDir;
        GameHost probe(o);
        auto* progression = probe.Progression();
        if (!progression)
            return Report(kCommand,
                          platform::Fail(platform::ErrorCode::ContentInvalid, GameHost::kProgressionAsset,
                                         "the content has no level progression")
                              .diagnostics,
                          err);
        // The progression has to pass its own check before its chapters are flattened into the
        // level numbering used below.
        if (const platform::Status check = progression->Check(); !check) return Report(kCommand, check.Errors(), err);
        for (int c = 0; c < progression->ChapterCount(); ++c)
            chapterOf.insert(chapterOf.end(), progression->Chapters()[static_cast<size_t>(c)].levels.size(), c);
    }
    const int levels = static_cast<int>(chapterOf.size());
    // Indexed as cells[skill][level - 1], so one row is already one line of the chart.
    std::vector<std::vector<Cell>> cells(skills.size(), std::vector<Cell>(static_cast<size_t>(levels)));
    // One source for every race: its parsed documents are reused while the files stay unchanged.
    const auto source = std::make_shared<platform::content::DirectorySource>(contentDir);
    for (int level = 1; level <= levels; ++level) {
        for (size_t s = 0; s < skills.size(); ++s) {
            for (int race = 0; race < races; ++race) {
                // The seeds depend on the race number only: with --seed 1 and 10 races, each cell
                // runs seeds 1 to 10. Levels and skills are thus compared on the same set of
                // seeds.
                const uint64_t raceSeed = seed + static_cast<uint64_t>(race);
                GameHost::Options o;
                o.contentDir = contentDir;
                o.contentSource = source;
                o.seed = raceSeed;
                // A new host for each race keeps the state of one race out of the next; only the
                // content source is shared.
                GameHost game(o);
                if (const platform::Status load = game.LoadLevel(level); !load)
                    return Report(kCommand, load.Errors(), err);
                RaceSimulator::Settings settings;
                settings.level = level;
                settings.race = race + 1;
                settings.skill = skills[s];
                settings.autopilotSeed = AutopilotSeed(raceSeed);
                const platform::Result<RaceResult> run = RaceSimulator::Run(game, settings);
                // One race that can't be run ends the whole command. The first error is reported
                // again under the level's name, so the user sees where it happened.
                if (!run)
                    return Report(kCommand,
                                  platform::Fail(platform::ErrorCode::ContentInvalid, "Level" + std::to_string(level),
                                                 run.Errors().front().message)
                                      .diagnostics,
                                  err);
                Cell& cell = cells[s][static_cast<size_t>(level - 1)];
                ++cell.races;
                // Any outcome other than Won still counts as a race, so it lowers the rate.
                if (run->outcome == RaceOutcome::Won) ++cell.wins;
            }
        }
        // Progress goes to `err`, which leaves `out` to the closing table.
        err << "balance: level " << level << "/" << levels << " done\n";
    }

    // Binary mode keeps the line ends as a bare \n on each platform, and trunc replaces the table
    // of an earlier run.
    std::ofstream csv(csvPath, std::ios::binary | std::ios::trunc);
    csv << "level,chapter,skill,races,wins,win_rate\n";
    for (int level = 1; level <= levels; ++level)
        for (size_t s = 0; s < skills.size(); ++s) {
            const Cell& c = cells[s][static_cast<size_t>(level - 1)];
            char line[128];
            // Chapters are printed from 1. Level 3 in chapter index 1 with 7 wins of 10 at skill
            // 0.85 becomes "3,2,0.85,10,7,0.700".
            std::snprintf(line, sizeof line, "%d,%d,%.2f,%d,%d,%.3f\n", level,
                          chapterOf[static_cast<size_t>(level - 1)] + 1, static_cast<double>(skills[s]), c.races,
                          c.wins, c.Rate());
            csv << line;
        }
    // Flushing first brings buffered write errors to light. The test after it also catches a file
    // that could not be opened, since a failed open leaves the stream in a failed state.
    csv.flush();
    if (!csv)
        return Report(kCommand, platform::Fail(platform::ErrorCode::IoFailed, csvPath, "cannot write").diagnostics,
                      err);

    // The closing table: win rate per chapter and skill.
    out << "chapter";
    for (float skill : skills) {
        char head[32];
        std::snprintf(head, sizeof head, "  skill %.2f", static_cast<double>(skill));
        out << head;
    }
    out << '\n';
    // Chapter indexes never fall along chapterOf, so the last entry is the highest; the empty case
    // must be caught before back().
    const int chapters = chapterOf.empty() ? 0 : chapterOf.back() + 1;
    for (int chapter = 0; chapter < chapters; ++chapter) {
        out << "      " << chapter + 1;
        for (size_t s = 0; s < skills.size(); ++s) {
            // Wins and races are added up before dividing: 10 of 10 and 5 of 10 give 15 of 20,
            // printed as 75.0%.
            Cell sum;
            for (int l = 0; l < levels; ++l)
                if (chapterOf[static_cast<size_t>(l)] == chapter) {
                    sum.wins += cells[s][static_cast<size_t>(l)].wins;
                    sum.races += cells[s][static_cast<size_t>(l)].races;
                }
            char value[32];
            std::snprintf(value, sizeof value, "  %9.1f%%", 100 * sum.Rate());
            out << value;
        }
        out << '\n';
    }
    std::vector<WinRateSeries> series;
    for (size_t s = 0; s < skills.size(); ++s) {
        WinRateSeries line{skills[s], {}};
        for (const Cell& c : cells[s]) line.winRates.push_back(c.Rate());
        series.push_back(std::move(line));
    }
    // Level numbers, from 1, at which a new chapter begins: {0, 0, 1, 1, 1} gives {1, 3}. Testing
    // l == 0 first keeps l - 1 in range.
    std::vector<int> chapterStarts;
    for (int l = 0; l < levels; ++l)
        if (l == 0 || chapterOf[static_cast<size_t>(l)] != chapterOf[static_cast<size_t>(l - 1)])
            chapterStarts.push_back(l + 1);
    // Drawn last, so a build without chart support still leaves the CSV and the printed table,
    // though the command then exits with 1.
    if (const platform::Status chart = WriteWinRateChart(chartPath, series, chapterStarts); !chart)
        return Report(kCommand, chart.Errors(), err);
    out << "balance: wrote " << csvPath << " and " << chartPath << '\n';
    return kExitOk;
}

int RunBalance(const std::vector<std::string>& args) {
    return RunBalanceCommand(args, DefaultContentDir(), std::cout, std::cerr);
}

}  // namespace app
