/*
 * Plays scripted races against an AI crew through the race simulator and checks who reaches the
 * line first, how a loss is classified and how results are worded. A touch script goes in, and the
 * trace the simulator writes is parsed back into frames and one flat list of events. The tests
 * read that list by position, so the order of events counts as much as their presence. The last
 * two tests simulate nothing and pass hand-made results to the formatters.
 */
#include "host/OpponentWatch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/RaceSimulator.h"
#include "host/RaceSummary.h"
#include "host/TraceWriter.h"
#include "platform/input/InputLog.h"
#include "tests/racers/AIRaceFixture.h"

using ai_test::AIRaceScene;
using ai_test::RaceSetup;
using race_test::kCarBody;
using race_test::kTire;

namespace {

// `events` joins the events of all frames in the order they were written, so two neighbours in it
// may come from the same frame or from different ones.
struct ScriptedRace {
    RaceResult result;
    std::vector<nlohmann::json> frames;
    std::vector<std::string> events;
};

/// Plays `script` as the player's finger on the fixture's track and returns the result and the parsed trace.
ScriptedRace Play(const RaceSetup& setup, const std::string& script) {
    ScriptedRace out;
    AIRaceScene race(setup);
    // On an early return the result keeps its defaults and the lists stay empty, so the caller's
    // own checks fail as well.
    if (!race.ai) return out;
    const platform::Result<platform::InputLog> log = platform::ParseInputLog(script);
    EXPECT_TRUE(log.Ok()) << platform::FormatDiagnostics(log.Errors());
    if (!log) return out;
    std::ostringstream trace;
    TraceWriter writer(trace);
    RaceSimulator::Settings s;
    // The settings hold plain pointers to the log and the writer; both are locals here and outlive
    // the run.
    s.inputLog = &*log;
    s.trace = &writer;
    s.maxRaceSeconds = 60;
    const platform::Result<RaceResult> run = RaceSimulator::Run(race.Game(), s);
    EXPECT_TRUE(run.Ok()) << platform::FormatDiagnostics(run.Errors());
    if (run) out.result = *run;
    std::istringstream lines(trace.str());
    // The trace holds one JSON object per line, each with an "events" array of strings.
    for (std::string line; std::getline(lines, line);) {
        out.frames.push_back(nlohmann::json::parse(line));
        for (const auto& e : out.frames.back()["events"]) out.events.push_back(e.get<std::string>());
    }
    return out;
}

// Gives the first occurrence, or -1 when there is none. The tests use -1 to show that something
// did not happen.
int IndexOf(const std::vector<std::string>& events, const std::string& name) {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(OpponentWatchTest, TheAiReachingTheLineFirstMakesThePlayerLoseThereAndTheLineSaysSo) {
    RaceSetup setup;
    setup.playerX = -12;  // an empty lane for each crew
    setup.aiZ = 2;        // inside the band: it stays ahead at the same walking speed
    setup.finishZ = 40;
    setup.properties = nlohmann::json::array({{{"Name", "Mika"}, {"Flag", "flags/Sunrise"}}});
    const ScriptedRace race = Play(setup, "0 down 0 360 640\n");
    EXPECT_EQ(race.result.outcome, RaceOutcome::Lost);
    EXPECT_EQ(race.result.first, FirstAtLine::Ai);
    EXPECT_TRUE(race.result.lostAtLine);
    EXPECT_EQ(race.result.opponent, "Mika");
    // Without hits, the loss can't have come from an obstacle.
    EXPECT_EQ(race.result.hits, 0);
    const std::string line = FormatRaceLine(race.result);
    EXPECT_NE(line.find(" first=ai opponent=\"Mika\" lost-by=line"), std::string::npos) << line;
    // The AI marks the line without any result; the player's arrival then loses.
    const int aiAtLine = IndexOf(race.events, "ai-at-line");
    const int playerAtLine = IndexOf(race.events, "player-at-line");
    ASSERT_GE(aiAtLine, 0);
    ASSERT_GT(playerAtLine, aiAtLine);
    // The loss must directly follow the player's arrival. If the AI's arrival had decided the
    // race, "lost" would stand before "player-at-line".
    EXPECT_EQ(IndexOf(race.events, "lost"), playerAtLine + 1);
    EXPECT_EQ(IndexOf(race.events, "won"), -1);
    // Every frame carries the AI's state.
    ASSERT_FALSE(race.frames.empty());
    for (const auto& f : race.frames) ASSERT_TRUE(f.contains("ai")) << f.dump();
    EXPECT_EQ(race.frames.front()["ai"]["mode"], "foot");
}

TEST(OpponentWatchTest, APlayerWhoKeepsItsCarWinsAgainstAnAiThatHitsObstaclesAndIsBoostedWithAFakeBody) {
    RaceSetup setup;
    setup.aiX = 8;
    setup.finishZ = 90;
    // The AI is pulled along with a car of its own, but the cones in its lane take it apart again.
    setup.items = {{"Tire", kTire, -8, 10},
                   {"Body", kCarBody, -8, 18},
                   {"Cone1", race_test::kCone, 8, 40},
                   {"Cone2", race_test::kCone, 8, 50}};
    // One drag of 8 px to the left puts the crew in the lane of the tire and the car body (k = 1 per pixel).
    const ScriptedRace race = Play(setup, "0 down 0 360 640\n1 move 0 352 640\n");
    EXPECT_EQ(race.result.outcome, RaceOutcome::Won);
    EXPECT_EQ(race.result.first, FirstAtLine::Player);
    EXPECT_FALSE(race.result.lostAtLine);
    // The tire and the car body in the lane at x = -8 are the two pickups expected at least.
    EXPECT_GE(race.result.pickups, 2);
    EXPECT_NE(FormatRaceLine(race.result).find(" first=player opponent=\""), std::string::npos);
    const int boost = IndexOf(race.events, "ai-band-boost");
    ASSERT_GE(boost, 0);
    // rfind with position 0 matches at the very start only, so this is a prefix test that lets the
    // event carry more text after its name.
    EXPECT_EQ(race.events[static_cast<size_t>(boost) + 1].rfind("ai-fake-body", 0), 0u);
    // The part after the colon names the obstacle: the first cone costs the AI its tires, the
    // second its car body.
    EXPECT_GE(IndexOf(race.events, "ai-lost-tires:Cone1"), 0);
    EXPECT_GE(IndexOf(race.events, "ai-lost-car-body:Cone2"), 0);
    EXPECT_EQ(IndexOf(race.events, "ai-at-line"), -1);
    ASSERT_GE(IndexOf(race.events, "player-at-line"), 0);
    EXPECT_EQ(IndexOf(race.events, "won"), IndexOf(race.events, "player-at-line") + 1);
}

TEST(OpponentWatchTest, AnObstacleLossIsToldApartFromALossAtTheLine) {
    RaceSetup setup;
    setup.playerX = -12;
    setup.aiZ = 2;
    setup.finishZ = 60;
    // The cone stands in the player's own lane, 50 units before the line, so the race ends there
    // and the line plays no part.
    setup.items = {{"Cone", race_test::kCone, -12, 10}};
    const ScriptedRace race = Play(setup, "0 down 0 360 640\n");
    EXPECT_EQ(race.result.outcome, RaceOutcome::Lost);
    EXPECT_FALSE(race.result.lostAtLine);
    EXPECT_NE(FormatRaceLine(race.result).find(" lost-by=obstacle"), std::string::npos);
}

TEST(OpponentWatchTest, TheSummaryCountsWinsLossesByKindAndTimeouts) {
    auto result = [](RaceOutcome outcome, bool atLine, double seconds) {
        RaceResult r;
        r.outcome = outcome;
        r.lostAtLine = atLine;
        r.raceSeconds = seconds;
        return r;
    };
    // The 300 s timeout counts as a race but stays out of the mean time: the four finished races
    // give (20 + 30 + 10 + 20) / 4 = 20.00, while all five would give 76.00. The win rate does
    // include it, 2 of 5 being 40.0%.
    const std::vector<RaceResult> races = {
        result(RaceOutcome::Won, false, 20), result(RaceOutcome::Lost, true, 30), result(RaceOutcome::Lost, false, 10),
        result(RaceOutcome::Timeout, false, 300), result(RaceOutcome::Won, false, 20)};
    EXPECT_EQ(FormatRaceSummary(races),
              "summary: races=5 wins=2 lost-obstacle=1 lost-line=1 timeouts=1 mean-time=20.00 win-rate=40.0%");
    // With no races, the mean and the rate are printed as zero, not as the result of a division by
    // zero.
    EXPECT_EQ(FormatRaceSummary({}),
              "summary: races=0 wins=0 lost-obstacle=0 lost-line=0 timeouts=0 mean-time=0.00 win-rate=0.0%");
}

TEST(OpponentWatchTest, TheOpponentPartIsLeftOutWithoutAnAiAndQuotesAreDropped) {
    RaceResult r;
    r.outcome = RaceOutcome::Won;
    EXPECT_EQ(FormatOpponentPart(r), "");
    // The name is printed between quotes, so a quote inside it would end the value early for
    // whoever reads the line.
    r.opponent = "Mi\"ka";
    r.first = FirstAtLine::Player;
    EXPECT_EQ(FormatOpponentPart(r), " first=player opponent=\"Mika\"");
}
