/*
 * Runs whole races through the simulator and judges them by their result and their trace. For most
 * tests a helper builds a fresh host, loads level 1, races with the trace going to memory, and
 * parses that trace into one JSON object per frame. The tests then look at the last frame, search
 * the events or compare two runs. The last test sets up its own host, because it needs a level
 * that has no player.
 */
#include "host/RaceSimulator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/GameHost.h"
#include "host/TraceWriter.h"
#include "platform/input/InputLog.h"
#include "tests/support/TempContent.h"

namespace {

// The result counts only when ok is true. If the level does not load, ok stays false and error
// stays empty; a failed race leaves its first error message.
struct RaceRun {
    bool ok = false;
    std::string error;
    RaceResult result;
    std::vector<nlohmann::json> frames;
};

// One seed feeds both the host and the autopilot, so a single number fixes the whole race. With a
// log given, its touches steer and the skill has no say.
RaceRun RaceLevel1(float skill, uint64_t seed, const platform::InputLog* log = nullptr, float maxSeconds = 300) {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    o.seed = seed;
    GameHost game(o);
    RaceRun run;
    if (!game.LoadLevel(1).Ok()) return run;
    std::ostringstream trace;
    TraceWriter writer(trace);
    RaceSimulator::Settings s;
    s.skill = skill;
    s.autopilotSeed = seed;
    s.inputLog = log;
    s.trace = &writer;
    s.maxRaceSeconds = maxSeconds;
    platform::Result<RaceResult> raced = RaceSimulator::Run(game, s);
    run.ok = raced.Ok();
    if (raced) run.result = *raced;
    else run.error = raced.Errors().front().message;
    // The trace is parsed for a failed race too. A line that is not valid JSON makes the parser
    // throw, which fails the test.
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) run.frames.push_back(nlohmann::json::parse(line));
    return run;
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test:
// "lost-race:" finds that event whatever name follows the colon. Each frame must carry an events
// array.
bool HasEvent(const std::vector<nlohmann::json>& frames, const std::string& prefix) {
    for (const auto& f : frames)
        for (const auto& e : f["events"])
            if (e.get<std::string>().rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

TEST(RaceSimulatorTest, AGoodRunOfLevelOneBuildsTheWholeCarAndWins) {
    const RaceRun run = RaceLevel1(1, 1);
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.result.outcome, RaceOutcome::Won);
    EXPECT_EQ(run.result.pickups, 4);  // a tire, a car body, the paramotor and the saw
    EXPECT_EQ(run.result.hits, 0);
    ASSERT_FALSE(run.frames.empty());
    const auto& last = run.frames.back();
    for (const char* part : {"carBody", "tires", "paramotor", "saw"}) EXPECT_TRUE(last[part].get<bool>()) << part;
    EXPECT_EQ(last["mode"], "driving");
    // The run goes on for the win's delayed stop, which leaves the racer still.
    EXPECT_EQ(last["vel"], nlohmann::json::array({0.0, 0.0, 0.0}));
    // The slack of 0.02 s is a little more than one frame at 60 frames per second, about 0.0167 s.
    EXPECT_GE(run.result.simulatedSeconds, run.result.raceSeconds + RaceSimulator::kSettleSeconds - 0.02);
}

TEST(RaceSimulatorTest, ACarelessRunLosesTheRaceToAnObstacle) {
    const RaceRun run = RaceLevel1(0, 1);
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.result.outcome, RaceOutcome::Lost);
    EXPECT_GE(run.result.hits, 1);
    EXPECT_TRUE(HasEvent(run.frames, "lost-race:"));
    EXPECT_EQ(run.frames.back()["state"], "ended");
}

TEST(RaceSimulatorTest, ARaceIsReproducedExactlyFromItsSeed) {
    const RaceRun a = RaceLevel1(0.6f, 9), b = RaceLevel1(0.6f, 9);
    ASSERT_TRUE(a.ok && b.ok);
    // The frames are compared as parsed values, number by number, so a single differing position
    // in any frame fails the test.
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(FormatRaceLine(a.result), FormatRaceLine(b.result));
}

TEST(RaceSimulatorTest, AScriptedLogSteersInsteadOfTheAutopilot) {
    // One press on the start screen and no drag: the crew runs straight down the middle of the track.
    const platform::Result<platform::InputLog> parsed = platform::ParseInputLog("0 down 0 360 640\n");
    ASSERT_TRUE(parsed.Ok());
    const RaceRun run = RaceLevel1(1, 1, &*parsed);
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_NE(run.result.outcome, RaceOutcome::Timeout);
    EXPECT_TRUE(HasEvent(run.frames, "race-started"));
    // A missing targetX shows that no autopilot is aiming, and the drag stays zero because the log
    // presses once and never moves the finger.
    for (const auto& f : run.frames) {
        EXPECT_FALSE(f.contains("targetX"));
        EXPECT_EQ(f["drag"], nlohmann::json::array({0.0, 0.0}));
    }
    EXPECT_TRUE(HasEvent(run.frames, "took-car-body:CarBody1"));  // lying in the middle
}

TEST(RaceSimulatorTest, ALogThatNeverStartsTheRaceEndsAsATimeout) {
    const platform::Result<platform::InputLog> parsed = platform::ParseInputLog("");
    // The limit is cut from 300 to 3 seconds, since an empty log never presses the start screen
    // and the race would otherwise wait out the full time.
    const RaceRun run = RaceLevel1(1, 1, &*parsed, 3);
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.result.outcome, RaceOutcome::Timeout);
    // Race time counts from the start of the race, so it is exactly zero here, while simulated
    // time runs up to the limit.
    EXPECT_EQ(run.result.raceSeconds, 0);
    EXPECT_NEAR(run.result.simulatedSeconds, 3, 0.02);
}

TEST(RaceSimulatorTest, ALevelWithoutAPlayerRacerIsAnError) {
    sim_test::TempContent content("noplayer");
    content.Write("scenes/Level1.scene.json", R"({"format": 1, "name": "Level1", "objects": [{"name": "Empty"}]})");
    GameHost::Options o;
    o.contentDir = content.Path();
    GameHost game(o);
    // The scene itself is valid and loads; the missing player is found only when the simulator
    // runs.
    ASSERT_TRUE(game.LoadLevel(1).Ok());
    const platform::Result<RaceResult> run = RaceSimulator::Run(game, {});
    ASSERT_FALSE(run.Ok());
    EXPECT_EQ(run.Code(), platform::ErrorCode::ContentInvalid);
    EXPECT_NE(run.Errors().front().message.find("no active Player"), std::string::npos) << run.Errors().front().message;
}
