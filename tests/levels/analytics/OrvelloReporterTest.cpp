/*
 * Calls the race reporter and reads back the analytics events it leaves in the host's queue. Each
 * host keeps its settings in memory, the tests put a level and a balance there, and the queued
 * JSON shows which values the report picked up. Direct calls cover single reports and the moment
 * at which values are read. The last test runs whole simulated races, so the calls come from the
 * scene's own wiring.
 */
#include "levels/analytics/OrvelloReporter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "host/GameHost.h"
#include "host/RaceSimulator.h"
#include "levels/LevelSystem.h"
#include "platform/analytics/AnalyticsQueue.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/content/ContentLoader.h"
#include "platform/settings/SettingsStore.h"

namespace {

// Settings live in memory, so each host starts without saved values and nothing carries over from
// one test or loop pass to the next.
GameHost::Options ShippedWithSettings() {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    o.settings = true;
    o.settingsInMemory = true;
    o.analyticsUrl = "";  // nothing leaves the machine: every report stays queued
    return o;
}

/// The events the host's queue holds, oldest first, as the endpoint would receive them.
std::vector<nlohmann::json> QueuedEvents(GameHost& host) {
    std::vector<nlohmann::json> events;
    // The limit is far above the three events at most that a test here queues, so nothing is cut
    // off.
    auto queued = host.AnalyticsEvents().Oldest(1000);
    EXPECT_TRUE(queued.Ok());
    if (queued)
        for (const auto& e : *queued) events.push_back(nlohmann::json::parse(e.json));
    return events;
}

/// The shipped reporter asset, loaded as content uses it, after the saved virtual level and balance are in place.
OrvelloReporter& LoadReporter(GameHost& host, int virtualLevel, int coins) {
    // Written under the same keys the level system and the wallet use, so the reporter finds them
    // as it would find a player's saved values.
    host.Settings()->SetInt(ZentroGame::LevelSystem::LevelSystem::virtualLevel, virtualLevel);
    host.Settings()->SetInt(Framework::Game::Currency::Currency::currencyKey, coins);
    platform::content::ContentErrors errors;
    auto* reporter = host.Loader().LoadAsset<OrvelloReporter>("levels/OrvelloReporter", errors);
    EXPECT_TRUE(errors.empty());
    // A reference cannot stand for a failed load, and EXPECT_TRUE does not stop the function, so
    // the run ends here instead of dereferencing null.
    if (!reporter) std::abort();
    return *reporter;
}

// One report: the call to make, the saved state before it, and the event fields expected
// afterwards.
struct ReportCase {
    const char* call;
    int virtualLevel;
    int coins;
    const char* name;
    const char* level;
    bool completed;
    double score;
};

class OrvelloReporterTest : public ::testing::TestWithParam<ReportCase> {};

}  // namespace

TEST_P(OrvelloReporterTest, ReportsTheVirtualLevelAndTheBalanceOfTheMoment) {
    const ReportCase& c = GetParam();
    GameHost host(ShippedWithSettings());
    OrvelloReporter& reporter = LoadReporter(host, c.virtualLevel, c.coins);
    const std::string call = c.call;
    if (call == "start") reporter.OnGameStart();
    else if (call == "won") reporter.OnGameWon();
    else reporter.OnGameLost();

    const std::vector<nlohmann::json> events = QueuedEvents(host);
    // Exactly one event per call; front() below also needs the queue not to be empty.
    ASSERT_EQ(events.size(), 1u);
    const nlohmann::json& e = events.front();
    EXPECT_EQ(e["name"], c.name);
    EXPECT_EQ(e["level"], c.level);
    EXPECT_EQ(e["completed"], c.completed);
    EXPECT_DOUBLE_EQ(e["score"].get<double>(), c.score);
    EXPECT_FALSE(e.contains("properties")) << "the reporter passes no extra properties";
    EXPECT_EQ(e["session"], host.Analytics().SessionId());
    EXPECT_FALSE(e["id"].get<std::string>().empty());
}

// A start reports score 0 even with 75 coins saved, while both results carry the balance. Negative
// values pass through unchanged: level -1 gives "Level-1" and a balance of -30 gives a score of
// -30.
INSTANTIATE_TEST_SUITE_P(Reports, OrvelloReporterTest,
                         ::testing::Values(ReportCase{"start", 0, 0, "game_started", "Level0", false, 0.0},
                                           ReportCase{"start", 12, 75, "game_started", "Level12", false, 0.0},
                                           ReportCase{"start", -1, 0, "game_started", "Level-1", false, 0.0},
                                           ReportCase{"lost", 4, 250, "game_finished", "Level4", false, 250.0},
                                           ReportCase{"won", 7, 250, "game_finished", "Level7", true, 250.0},
                                           ReportCase{"won", 0, -30, "game_finished", "Level0", true, -30.0}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.call) + "_" + info.param.level + "_" +
                                                std::to_string(info.param.coins);
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "won_Level0_-30" becomes "won_Level0_m30". The
                             // call, level and coins together keep the names unique, which is also
                             // required.
                             for (char& ch : name)
                                 if (ch == '-') ch = 'm';
                             return name;
                         });

TEST(OrvelloReporterReadsAtTheCall, TheScoreIsTheBalanceWhenTheResultIsReportedNotWhenLoaded) {
    GameHost host(ShippedWithSettings());
    OrvelloReporter& reporter = LoadReporter(host, 2, 100);
    platform::content::ContentErrors errors;
    auto* wallet = host.Loader().LoadAsset<Framework::Game::Currency::Currency>("economy/Currency", errors);
    ASSERT_NE(wallet, nullptr);
    auto* progression = host.Progression();
    ASSERT_NE(progression, nullptr);
    reporter.OnGameStart();
    // Changed after the reporter was loaded: a score of 150 (100 + 50) shows that the balance is
    // read at the call, where a value cached at load would give 100.
    wallet->AddCurrency(50);
    reporter.OnGameWon();
    progression->ProceedToNextLevel();  // the display counter moves on: a later report names the next level
    reporter.OnGameStart();

    const std::vector<nlohmann::json> events = QueuedEvents(host);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["level"], "Level2");
    EXPECT_EQ(events[1]["level"], "Level2");
    EXPECT_DOUBLE_EQ(events[1]["score"].get<double>(), 150.0);
    EXPECT_EQ(events[2]["level"], "Level3");
    std::set<std::string> ids;
    for (const auto& e : events) ids.insert(e["id"].get<std::string>());
    EXPECT_EQ(ids.size(), 3u) << "every report has its own id";
}

TEST(OrvelloReporterInTheGameScene, ARaceIsReportedAtItsStartAndWithItsResult) {
    // The shipped main scene's wiring calls the reporter; a good and a poor autopilot give a win and a loss.
    std::set<RaceOutcome> outcomes;
    for (const float skill : {1.0f, 0.0f}) {
        GameHost::Options o = ShippedWithSettings();
        // Both seeds are fixed so that each skill value gives a repeatable race; the final check
        // needs one win and one loss.
        o.seed = 3;
        GameHost host(o);
        ASSERT_TRUE(host.LoadLevel(1).Ok());
        RaceSimulator::Settings settings;
        settings.skill = skill;
        settings.autopilotSeed = 11;
        auto run = RaceSimulator::Run(host, settings);
        ASSERT_TRUE(run.Ok()) << platform::FormatDiagnostics(run.Errors());
        // With a timeout ruled out, won == false below can only mean a lost race.
        ASSERT_NE(run->outcome, RaceOutcome::Timeout);
        const bool won = run->outcome == RaceOutcome::Won;
        outcomes.insert(run->outcome);

        const std::vector<nlohmann::json> events = QueuedEvents(host);
        ASSERT_EQ(events.size(), 2u) << "skill " << skill;
        EXPECT_EQ(events[0]["name"], "game_started");
        // The report uses the saved virtual level, 0 in fresh settings, and not the 1 passed to
        // LoadLevel. The result says Level0 after a win too, so it is sent before that counter
        // moves on.
        EXPECT_EQ(events[0]["level"], "Level0");
        EXPECT_EQ(events[1]["name"], "game_finished");
        EXPECT_EQ(events[1]["level"], "Level0");
        EXPECT_EQ(events[1]["completed"], won) << "skill " << skill;
        // The wiring pays the result first, so the score is the balance holding the prize.
        const int balance = host.Settings()->GetInt(Framework::Game::Currency::Currency::currencyKey, -1);
        // The fallback of -1 makes a balance that was never saved fail here. The check runs for
        // both outcomes, so a lost race has to pay something as well.
        EXPECT_GT(balance, 0);
        EXPECT_DOUBLE_EQ(events[1]["score"].get<double>(), static_cast<double>(balance));
    }
    // Guards the loop itself: if both skills ended alike, one value of "completed" would have gone
    // untested.
    EXPECT_EQ(outcomes, (std::set<RaceOutcome>{RaceOutcome::Won, RaceOutcome::Lost}));
}
