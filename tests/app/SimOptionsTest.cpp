/*
 * Checks how the sim command's arguments become options, without running a race. ParseSimOptions
 * takes the arguments and a default content directory and returns either the options, reached
 * through ->, or errors with a code. The tests therefore assert Ok() before they read a value and
 * its opposite before they read the errors. The generated usage text is checked here as well, as
 * plain text.
 */
#include "app/SimOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Args = std::vector<std::string>;
using app::ParseSimOptions;
using app::SimOptions;

TEST(SimOptionsTest, DefaultsPlayLevelOneOnceWithTheSeedOne) {
    const auto p = ParseSimOptions({}, "content");
    ASSERT_TRUE(p.Ok()) << platform::FormatDiagnostics(p.Errors());
    EXPECT_EQ(p->level, 1);
    EXPECT_EQ(p->races, 1);
    EXPECT_EQ(p->seed, 1u);
    EXPECT_FLOAT_EQ(p->skill, 1);
    // skill is 1 whether it was typed or left alone, so this separate flag is what tells the two
    // apart. The difference matters because --skill is refused together with --input, while
    // --input alone is accepted.
    EXPECT_FALSE(p->skillGiven);
    EXPECT_EQ(p->fps, 60);
    EXPECT_FLOAT_EQ(p->maxRaceSeconds, 300);
    EXPECT_EQ(p->contentDir, "content");
    EXPECT_TRUE(p->inputPath.empty());
    EXPECT_TRUE(p->tracePath.empty());
    EXPECT_FALSE(p->stats);
    EXPECT_FALSE(p->help);
}

TEST(SimOptionsTest, ReadsEveryFlag) {
    const auto p =
        ParseSimOptions({"--level", "2", "--races", "5", "--seed", "18446744073709551615", "--skill", "0.25", "--trace",
                         "t.jsonl", "--stats", "--fps", "120", "--max-time", "40", "--content", "/c"},
                        "content");
    ASSERT_TRUE(p.Ok()) << platform::FormatDiagnostics(p.Errors());
    EXPECT_EQ(p->level, 2);
    EXPECT_EQ(p->races, 5);
    // This is 2^64 - 1, the largest value an unsigned 64-bit seed can hold. Parsing through a
    // signed integer or a double would lose it.
    EXPECT_EQ(p->seed, 18446744073709551615ull);
    EXPECT_FLOAT_EQ(p->skill, 0.25f);
    EXPECT_TRUE(p->skillGiven);
    EXPECT_EQ(p->tracePath, "t.jsonl");
    EXPECT_TRUE(p->stats);
    EXPECT_EQ(p->fps, 120);
    EXPECT_FLOAT_EQ(p->maxRaceSeconds, 40);
    EXPECT_EQ(p->contentDir, "/c");
    // Parsed on its own because --input cannot be combined with the --skill given above. It also
    // covers the --flag=value spelling.
    const auto input = ParseSimOptions({"--input=run.input"}, "c");
    ASSERT_TRUE(input.Ok());
    EXPECT_EQ(input->inputPath, "run.input");
    const auto twice = ParseSimOptions({"--seed", "3", "--seed", "9"}, "c");
    ASSERT_TRUE(twice.Ok());
    EXPECT_EQ(twice->seed, 9u) << "a flag given twice keeps its last value";
}

TEST(SimOptionsTest, HelpIsAskedForWithEitherSpelling) {
    for (const char* flag : {"--help", "-h"}) {
        const auto p = ParseSimOptions({"--level", "2", flag}, "c");
        ASSERT_TRUE(p.Ok()) << flag;
        EXPECT_TRUE(p->help) << flag;
    }
}

TEST(SimOptionsTest, RefusesBadFlagsAndValuesWithOneUsageDiagnostic) {
    struct Case {
        Args args;
        const char* says;
    };
    // Several rows sit on traps of number parsing. "1x" starts with a valid number but has a tail,
    // the twenty-digit seed is larger than 2^64 - 1 and must not wrap around, and nan compares
    // false with both bounds, so a plain "below 0 or above 1" test would let it through.
    // "--frob=3" is reported by its name without the value.
    const Case cases[] = {
        {{"--levle", "1"}, "unknown option --levle"},
        {{"--frob=3"}, "unknown option --frob"},
        {{"--level"}, "--level: missing value"},
        {{"--level", "0"}, "--level: expected a level number from 1, got '0'"},
        {{"--level", "1x"}, "--level: expected a level number from 1, got '1x'"},
        {{"--races", "-3"}, "--races: expected a count from 1 to 1000000, got '-3'"},
        {{"--seed", "-1"}, "--seed: expected a non-negative integer, got '-1'"},
        {{"--seed", "99999999999999999999"}, "--seed: expected a non-negative integer"},
        {{"--skill", "1.5"}, "--skill: expected a number in [0, 1], got '1.5'"},
        {{"--skill", "nan"}, "--skill: expected a number in [0, 1], got 'nan'"},
        {{"--fps", "0"}, "--fps: expected frames per second from 10 to 1000, got '0'"},
        {{"--max-time", "inf"}, "--max-time: expected seconds from 1 to 86400, got 'inf'"},
        {{"--trace", ""}, "--trace: empty path"},
        {{"--input", "a.input", "--skill", "0.5"}, "--skill: steers the autopilot and cannot be used with --input"},
        {{"sim"}, "unexpected argument 'sim'"},
    };
    for (const Case& c : cases) {
        const auto p = ParseSimOptions(c.args, "content");
        ASSERT_FALSE(p.Ok()) << c.says;
        // Asserted and not merely expected, because front() below is undefined on an empty list.
        ASSERT_EQ(p.Errors().size(), 1u) << c.says;
        EXPECT_EQ(p.Code(), platform::ErrorCode::Usage) << c.says;
        // A prefix match, which lets the oversized seed row leave out the "got" part.
        EXPECT_EQ(p.Errors().front().ToString().rfind(c.says, 0), 0u) << p.Errors().front().ToString();
    }
}

TEST(SimOptionsTest, TheGeneratedUsageListsEveryFlagAndTheExitCodes) {
    const std::string usage = app::SimUsage();
    EXPECT_EQ(usage.rfind("usage: racer sim [options]\n", 0), 0u) << usage;
    for (const char* flag : {"--level", "--races", "--seed", "--skill", "--input", "--trace", "--stats", "--fps",
                             "--max-time", "--content", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    // These are the codes the command tests expect from real runs, so the help text and the
    // behaviour have to change together.
    EXPECT_NE(usage.find("Exit codes: 0 ran, 1 broken content or set-up, 2 usage."), std::string::npos) << usage;
}
