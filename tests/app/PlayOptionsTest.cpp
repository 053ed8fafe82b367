/*
 * Checks how a `racer play` command line turns into an options value or a usage error. Nothing is
 * launched: an argument list and a default content directory go into the parser, and the tests
 * read back either the parsed fields or the diagnostics. The tables share one pattern, in which a
 * row pairs arguments with an outcome and a refusal is recognised by how its first diagnostic
 * begins. The usage text is generated without parsing and is searched for the names and forms of
 * the flags.
 */
#include "app/PlayOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using app::ParsePlayOptions;

TEST(PlayOptionsTest, DefaultsOpenAPortraitWindowOnTheSavedLevelUntilItCloses) {
    const auto p = ParsePlayOptions({}, "content");
    // ASSERT rather than EXPECT ends the test on a refusal, so the reads through `p->` below run
    // only after a successful parse.
    ASSERT_TRUE(p.Ok()) << platform::FormatDiagnostics(p.Errors());
    // -1 means no --frames was given. It cannot collide with a real count, because the flag
    // refuses anything below 1.
    EXPECT_EQ(p->frames, -1);
    EXPECT_EQ(p->width, 720);
    EXPECT_EQ(p->height, 1280);
    EXPECT_TRUE(p->vsync);
    EXPECT_EQ(p->level, 0) << "0: resume at the saved position";
    EXPECT_EQ(p->seed, 1u);
    // With no --content flag, the parser's second argument comes back as the content directory.
    EXPECT_EQ(p->contentDir, "content");
    EXPECT_FALSE(p->settings.has_value());
    EXPECT_EQ(p->insets, platform::SafeAreaInsets{});
    // One expectation covers six switches: a single true makes the whole expression true and fails
    // it, without telling which one it was.
    EXPECT_FALSE(p->autopilot || p->gles || p->stats || p->mute || p->fixedStep || p->help);
}

// The values given here differ from the defaults in the test above, so a flag that is accepted but
// not stored shows up as a leftover default.
TEST(PlayOptionsTest, ReadsEveryFlag) {
    const auto p =
        ParsePlayOptions({"--frames", "30",        "--screenshot", "s.png",      "--autopilot", "--level",
                          "2",        "--width",   "480",          "--height",   "854",         "--no-vsync",
                          "--gles",   "--stats",   "--safe-area",  "1,2.5,3,4",  "--mute",      "--seed",
                          "7",        "--content", "/c",           "--settings", "s.db",        "--fixed-step"},
                         "content");
    ASSERT_TRUE(p.Ok()) << platform::FormatDiagnostics(p.Errors());
    EXPECT_EQ(p->frames, 30);
    EXPECT_EQ(p->screenshot, "s.png");
    EXPECT_TRUE(p->autopilot);
    EXPECT_EQ(p->level, 2);
    EXPECT_EQ(p->width, 480);
    EXPECT_EQ(p->height, 854);
    EXPECT_FALSE(p->vsync);
    EXPECT_TRUE(p->gles);
    EXPECT_TRUE(p->stats);
    EXPECT_TRUE(p->fixedStep);
    // The four numbers are read in the L,B,R,T order that the refusal text names, and the fraction
    // in 2.5 is kept.
    EXPECT_EQ(p->insets, (platform::SafeAreaInsets{1, 2.5f, 3, 4}));
    EXPECT_TRUE(p->mute);
    EXPECT_EQ(p->seed, 7u);
    EXPECT_EQ(p->contentDir, "/c");
    EXPECT_EQ(p->settings, "s.db");
    EXPECT_TRUE(ParsePlayOptions({"-h"}, "c")->help);
    // Without --help these arguments would be refused, since --screenshot needs --frames, so help
    // has to be decided before that check can refuse them.
    EXPECT_TRUE(ParsePlayOptions({"--screenshot", "s.png", "--help"}, "c")->help)
        << "help wins over a missing --frames";
}

TEST(PlayOptionsTest, RefusesBadFlagsAndValuesWithOneUsageDiagnostic) {
    struct Case {
        std::vector<std::string> args;
        // Only the beginning of the expected diagnostic, which is why some --safe-area rows can
        // stop before the quoted value.
        const char* says;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--frames", "0"}, "--frames: expected a whole number of at least 1, got '0'"},
        {{"--frames"}, "--frames: missing value"},
        {{"--width", "5"}, "--width: expected a whole number of pixels from 16 to 16384, got '5'"},
        {{"--safe-area", "1,2,3"}, "--safe-area: expected four non-negative numbers L,B,R,T, got '1,2,3'"},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area: expected four non-negative numbers"},
        {{"--safe-area", "1,-2,3,4"}, "--safe-area: expected four non-negative numbers"},
        {{"--seed", "x"}, "--seed: expected a non-negative whole number, got 'x'"},
        {{"--settings", ""}, "--settings: empty path"},
        {{"--screenshot", "x.png"}, "--screenshot: needs --frames N"},
        {{"level"}, "unexpected argument 'level'"},
    };
    for (const Case& c : cases) {
        const auto p = ParsePlayOptions(c.args, "content");
        ASSERT_FALSE(p.Ok()) << c.says;
        // Exactly one error per row: a follow-on complaint about the same mistake would fail here.
        // The check also guards the `front()` calls below against an empty list.
        ASSERT_EQ(p.Errors().size(), 1u) << c.says;
        EXPECT_EQ(p.Code(), platform::ErrorCode::Usage) << c.says;
        // `rfind(text, 0)` can match only at index 0, so this is a starts-with test: 0 on a match,
        // npos when the text is absent or stands further in.
        EXPECT_EQ(p.Errors().front().ToString().rfind(c.says, 0), 0u) << p.Errors().front().ToString();
    }
}

TEST(PlayOptionsTest, TheGeneratedUsageListsEveryFlag) {
    const std::string usage = app::PlayUsage();
    EXPECT_EQ(usage.rfind("usage: racer play [options]\n", 0), 0u) << usage;
    for (const char* flag :
         {"--frames", "--screenshot", "--autopilot", "--level", "--width", "--height", "--no-vsync", "--gles",
          "--stats", "--fixed-step", "--safe-area", "--mute", "--seed", "--content", "--settings", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

TEST(PlayOptionsTest, RecordNamesTheInputLogToWrite) {
    struct Case {
        std::vector<std::string> args;
        const char* path;  ///< null: refused with `says`
        const char* says;
    };
    // The first row passes no flag and expects an empty path. As --record refuses an empty value,
    // an empty `recordPath` after a successful parse can only mean that no log was asked for.
    const Case cases[] = {
        {{}, "", nullptr},
        {{"--record", "race.input"}, "race.input", nullptr},
        {{"--record", "/tmp/r.log", "--frames", "900"}, "/tmp/r.log", nullptr},
        {{"--record", ""}, nullptr, "--record: empty path"},
        {{"--record"}, nullptr, "--record: missing value"},
    };
    for (const Case& c : cases) {
        const auto p = ParsePlayOptions(c.args, "content");
        // Tests the pointer, not the text: the row without flags holds a non-null empty string and
        // so takes the success branch.
        if (c.path) {
            ASSERT_TRUE(p.Ok()) << platform::FormatDiagnostics(p.Errors());
            EXPECT_EQ(p->recordPath, c.path);
        } else {
            ASSERT_FALSE(p.Ok()) << c.says;
            EXPECT_EQ(p.Errors().front().ToString().rfind(c.says, 0), 0u) << p.Errors().front().ToString();
        }
    }
    EXPECT_NE(app::PlayUsage().find("--record FILE"), std::string::npos);
}

TEST(PlayOptionsTest, SceneNamesASceneToRunOnItsOwnAndExcludesTheLevelFlow) {
    struct Case {
        std::vector<std::string> args;
        const char* scene;  ///< null: refused with `says`
        const char* says;
    };
    // The exclusion has to hold in either order: --scene comes before --level in one row and after
    // --record in the other, and both diagnostics still start with --scene. --frames and
    // --autopilot remain allowed beside it.
    const Case cases[] = {
        {{}, "", nullptr},
        {{"--scene", "FreeRoam"}, "FreeRoam", nullptr},
        {{"--scene", "FreeRoam", "--frames", "60", "--autopilot"}, "FreeRoam", nullptr},
        {{"--scene", ""}, nullptr, "--scene: expected a scene name, got ''"},
        {{"--scene"}, nullptr, "--scene: missing value"},
        {{"--scene", "FreeRoam", "--level", "2"}, nullptr, "--scene: runs no level, so it cannot go with --level"},
        {{"--record", "r.input", "--scene", "FreeRoam"},
         nullptr,
         "--scene: runs no level, so it cannot go with --record"},
    };
    for (const Case& c : cases) {
        const auto p = ParsePlayOptions(c.args, "content");
        if (c.scene) {
            ASSERT_TRUE(p.Ok()) << platform::FormatDiagnostics(p.Errors());
            EXPECT_EQ(p->scene, c.scene);
        } else {
            ASSERT_FALSE(p.Ok()) << c.says;
            EXPECT_EQ(p.Code(), platform::ErrorCode::Usage) << c.says;
            EXPECT_EQ(p.Errors().front().ToString().rfind(c.says, 0), 0u) << p.Errors().front().ToString();
        }
    }
    EXPECT_NE(app::PlayUsage().find("--scene NAME"), std::string::npos);
}
