/*
 * Feeds argument lists and a fallback content folder to the command-line parser and reads back the
 * result's Ok flag, error text and options. The cases run from an empty list, through accepted
 * values, to a table of refused ones, and end with the usage text. The tests share no state, so
 * their order does not matter.
 */
#include "racers/sim/SimOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Args = std::vector<std::string>;

TEST(SimOptionsTest, DefaultsPlayLevelOneOnceWithTheSeedOne) {
    const SimOptionsParse p = ParseSimOptions({}, "content");
    ASSERT_TRUE(p.Ok()) << p.error;
    EXPECT_EQ(p.options.level, 1);
    EXPECT_EQ(p.options.races, 1);
    EXPECT_EQ(p.options.seed, 1u);
    EXPECT_FLOAT_EQ(p.options.skill, 1);
    EXPECT_EQ(p.options.fps, 60);
    EXPECT_EQ(p.options.contentDir, "content");
    EXPECT_TRUE(p.options.inputPath.empty());
    EXPECT_FALSE(p.options.stats);
}

TEST(SimOptionsTest, ReadsEveryFlag) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, so a parser that went through a
    // signed or floating type would lose it. The "/c" flag must also win over the "content"
    // argument.
    const SimOptionsParse p = ParseSimOptions({"--level", "2", "--races", "5", "--seed", "18446744073709551615",
                                               "--skill", "0.25", "--trace", "t.jsonl", "--stats", "--fps", "120",
                                               "--max-time", "40", "--content", "/c"},
                                              "content");
    ASSERT_TRUE(p.Ok()) << p.error;
    EXPECT_EQ(p.options.level, 2);
    EXPECT_EQ(p.options.races, 5);
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_FLOAT_EQ(p.options.skill, 0.25f);
    EXPECT_EQ(p.options.tracePath, "t.jsonl");
    EXPECT_TRUE(p.options.stats);
    EXPECT_EQ(p.options.fps, 120);
    EXPECT_FLOAT_EQ(p.options.maxRaceSeconds, 40);
    EXPECT_EQ(p.options.contentDir, "/c");
    EXPECT_TRUE(ParseSimOptions({"--input", "run.input"}, "c").options.inputPath == "run.input");
    EXPECT_TRUE(ParseSimOptions({"--help"}, "c").options.help);
}

TEST(SimOptionsTest, RefusesBadFlagsAndValuesWithAClearMessage) {
    struct Case {
        Args args;
        const char* mentions;
    };
    // The long seed lies above 2^64 - 1 and has to be refused, not wrapped. "nan" compares false
    // with both bounds, so a check that only rejects values below 0 or above 1 would let it pass.
    const Case cases[] = {
        {{"--levle", "1"}, "unknown option '--levle'"},
        {{"--level"}, "--level: missing value"},
        {{"--level", "0"}, "--level"},
        {{"--level", "1x"}, "'1x'"},
        {{"--races", "-3"}, "--races"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--skill", "1.5"}, "[0, 1]"},
        {{"--skill", "nan"}, "--skill"},
        {{"--fps", "0"}, "--fps"},
        {{"--max-time", "inf"}, "--max-time"},
        {{"--trace", ""}, "empty path"},
        {{"--input", "a.input", "--skill", "0.5"}, "cannot be used with --input"},
        {{"sim"}, "unknown option 'sim'"},
    };
    for (const Case& c : cases) {
        const SimOptionsParse p = ParseSimOptions(c.args, "content");
        EXPECT_FALSE(p.Ok()) << c.mentions;
        // The error is searched for a fragment, so the rest of the wording can change freely.
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
    }
}

TEST(SimOptionsTest, TheUsageListsEveryFlag) {
    const std::string usage = SimUsage();
    for (const char* flag : {"--level", "--races", "--seed", "--skill", "--input", "--trace", "--stats", "--fps",
                             "--max-time", "--content", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}
