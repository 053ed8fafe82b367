/*
 * Checks the validate command from the outside, through RunRacer() and the built binary, and
 * in-process through ParseValidateOptions and RunValidateCommand. The binary runs look at the exit
 * code and standard output, and the in-process runs also see standard error. Two parameterised
 * suites then feed it content with one thing wrong at a time: the first swaps a single file in a
 * valid set, the second builds level progressions that disagree with the scene list. Directories
 * from FreshDir() are filled by WriteFiles and removed by the test that asked for them.
 */
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/ValidateCommand.h"
#include "tests/levels/ProgressionContent.h"
#include "tests/platform/content/BrokenContentCases.h"
#include "tests/platform/content/ContentFixture.h"

using namespace content_test;

namespace {

// What one run of the binary left behind. The exit code stays at -1 if the pipe could not be
// opened or the process did not exit normally.
struct RacerRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output
};

// Only standard output is captured; standard error goes to /dev/null. The line counts in the tests
// below therefore say nothing about messages on standard error.
RacerRun RunRacer(const std::string& args) {
    RacerRun run;
    const std::string command = std::string("'") + RACER_BINARY + "' " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    // fread returns 0 at the end of the output, which ends the loop. Each block is appended by its
    // length, so it needs no terminator and may be shorter than the buffer.
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose waits for the process and yields its wait status. Closing before the output is
    // drained could cut the process off in the middle of a write.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    // getline drops the newline and a final newline adds no empty entry, so "a\n" gives exactly
    // one line. The tests that expect one line rely on this.
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

// Clears whatever an earlier process with the same id may have left, but does not create the
// directory; the callers hand the path to WriteFiles.
std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("racer_validate_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace

TEST(ValidateCommandTest, ShippedContentPasses) {
    RacerRun run = RunRacer("validate");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    // Only the start is compared, so adding content to the game does not break this test.
    EXPECT_EQ(run.lines[0].rfind("content OK: ", 0), 0u) << run.lines[0];
}

TEST(ValidateCommandTest, GivenDirectoryPassesWithSummary) {
    auto dir = FreshDir("ok");
    WriteFiles(dir, BaseFiles());
    RacerRun run = RunRacer("validate '" + dir.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    // The counts describe the set from BaseFiles(), so adding an asset or a scene there means
    // updating this line.
    EXPECT_EQ(run.lines[0], "content OK: 6 assets, 0 templates, 3 scenes");
    std::filesystem::remove_all(dir);
}

TEST(ValidateCommandTest, HelpAndBadUsage) {
    RacerRun help = RunRacer("validate --help");
    EXPECT_EQ(help.exitCode, 0);
    ASSERT_FALSE(help.lines.empty());
    EXPECT_EQ(help.lines[0], "usage: racer validate [options] [DIR]");
    // RunRacer() discards standard error, so just the codes are checked here; the wording is
    // covered by the parser's cases in the next test.
    EXPECT_EQ(RunRacer("validate --strict").exitCode, 2);
    EXPECT_EQ(RunRacer("validate a b").exitCode, 2);
}

TEST(ValidateCommandTest, TakesTheDirectoryAsArgumentOrAsContentFlagButNotBoth) {
    const auto positional = app::ParseValidateOptions({"/a"}, "default");
    ASSERT_TRUE(positional.Ok());
    EXPECT_EQ(positional->contentDir, "/a");
    const auto flagged = app::ParseValidateOptions({"--content", "/b"}, "default");
    ASSERT_TRUE(flagged.Ok());
    EXPECT_EQ(flagged->contentDir, "/b");
    const auto neither = app::ParseValidateOptions({}, "default");
    ASSERT_TRUE(neither.Ok());
    EXPECT_EQ(neither->contentDir, "default");
    EXPECT_FALSE(neither->help);
    EXPECT_TRUE(app::ParseValidateOptions({"--help"}, "default")->help);
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The last row passes one empty argument. That differs from the empty list above, which falls
    // back to the default directory: an empty DIR is refused.
    const Case cases[] = {
        {{"/a", "--content", "/b"}, "give the content directory as DIR or --content, not both"},
        {{"/a", "/b"}, "unexpected argument '/b'"},
        {{"--strict"}, "unknown option --strict"},
        {{"--content"}, "--content: missing value"},
        {{""}, "DIR: empty path"},
    };
    for (const Case& c : cases) {
        const auto p = app::ParseValidateOptions(c.args, "default");
        ASSERT_FALSE(p.Ok()) << c.says;
        EXPECT_EQ(p.Code(), platform::ErrorCode::Usage);
        // Compared in full and not as a prefix, so any added text shows up as a failure.
        EXPECT_EQ(p.Errors().front().ToString(), c.says);
    }
}

TEST(ValidateCommandTest, AMissingDirectoryIsNamedOnceWithTheReason) {
    std::ostringstream out, err;
    EXPECT_EQ(app::RunValidateCommand({"/nonexistent/racer/content"}, "unused", out, err), 1);
    EXPECT_EQ(out.str(), "");
    // The whole of standard error is compared, which rules out a second report of the same missing
    // directory.
    EXPECT_EQ(err.str(), "racer validate: /nonexistent/racer/content: cannot read: no such file or directory\n");
}

class ValidateBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ValidateBrokenTest, ExitsOneWithOneLineNamingTheFile) {
    const BrokenCase& c = GetParam();
    auto dir = FreshDir(c.name);
    Files files = BaseFiles();
    // Replaces or adds one file in an otherwise valid set, so the one line expected below can only
    // be about this file.
    files[c.file] = c.text;
    WriteFiles(dir, files);
    RacerRun run = RunRacer("validate '" + dir.string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    // An empty pointer means the document as a whole and is printed as "/". A case with file
    // "a.json" and no pointer must therefore start with "<dir>/a.json: /: ". generic_string()
    // gives forward slashes.
    const std::string prefix = (dir / c.file).generic_string() + ": " + (c.pointer.empty() ? "/" : c.pointer) + ": ";
    EXPECT_EQ(run.lines[0].rfind(prefix, 0), 0u) << run.lines[0];
    EXPECT_NE(run.lines[0].find(c.message), std::string::npos) << run.lines[0];
    std::filesystem::remove_all(dir);
}

// The case name becomes the test name as well as part of the directory name, so it has to be
// unique and made of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, ValidateBrokenTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

namespace {

// One progression to validate. Each entry of chapters is the number of levels in that chapter, so
// {2, 0} has an empty second chapter. An empty expected string marks a progression that must pass.
struct ProgressionCase {
    std::string name;
    std::vector<int> chapters;
    std::string projectScenes;  ///< the build's scene list
    std::string expected;       ///< part of the one reported problem
};

class ValidateProgressionTest : public testing::TestWithParam<ProgressionCase> {};

TEST_P(ValidateProgressionTest, RefusesAProgressionTheGameCannotPlay) {
    const ProgressionCase& c = GetParam();
    levels_test::ProgressionContent content("validate-" + c.name, c.chapters, 0, 0);
    // projectScenes is pasted between the brackets as it stands, so a case has to supply quoted
    // names separated by commas.
    content.Write("project.json", R"({"format": 1, "scenes": [)" + c.projectScenes + "]}");
    // All three scene files are written in every case, so a scene missing from the build is
    // missing from the list in project.json and not from the disk.
    for (int n = 1; n <= 3; ++n)
        content.Write("scenes/Level" + std::to_string(n) + ".scene.json",
                      R"({"format": 1, "name": "Level)" + std::to_string(n) + R"(", "objects": []})");
    // L2 is the second level of the first chapter. Indices count from 0, so the problem is
    // reported at levels/0/levels/1.
    if (c.name == "NotAGameLevel")
        content.Write("assets/levels/list/L2.asset.json", R"({"format": 1, "type": "Level", "name": "L2"})");
    std::ostringstream out, err;
    const int code = app::RunValidateCommand({content.Path()}, "unused", out, err);
    if (c.expected.empty()) {
        EXPECT_EQ(code, 0) << out.str() << err.str();
        return;
    }
    EXPECT_EQ(code, 1);
    // The problem itself goes to standard output, and the closing count goes to standard error.
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("1 problem(s)"), std::string::npos) << err.str();
}

// In the passing case {2, 1} gives three levels over two chapters, and the list holds Level1 to
// Level3 after "Game". Build positions count from 0 with "Game" in front, so the third level
// belongs at position 3; the last case stops at Level2 and is refused for that position.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateProgressionTest,
    testing::Values(ProgressionCase{"Playable", {2, 1}, R"("Game", "Level1", "Level2", "Level3")", ""},
                    ProgressionCase{"NoChapters", {}, R"("Game", "Level1")", "expected at least one chapter"},
                    ProgressionCase{"EmptyChapter",
                                    {2, 0},
                                    R"("Game", "Level1", "Level2")",
                                    "GameLevelSystem.asset.json#/fields/levels/1/levels: expected at least one level"},
                    ProgressionCase{"NotAGameLevel",
                                    {3},
                                    R"("Game", "Level1", "Level2", "Level3")",
                                    "levels/0/levels/1: expected a GameLevel asset"},
                    ProgressionCase{"SceneMissingFromTheBuild",
                                    {3},
                                    R"("Game", "Level1", "Level2")",
                                    "expected \"Level3\" at build position 3"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
