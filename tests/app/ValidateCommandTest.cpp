/*
 * Runs the built racer program as a child process and checks its `validate` command from outside,
 * by exit code and by lines of standard output. RunRacer passes its arguments through a shell and
 * returns both; FreshDir and WriteFiles prepare a directory for the tests that bring their own
 * content. The broken-content table drives the parameterized test, which puts one bad file into an
 * otherwise valid set. The expected codes are 0 for success, 1 for a content error and 2 for wrong
 * arguments.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/content/BrokenContentCases.h"
#include "tests/platform/content/ContentFixture.h"

using namespace content_test;

namespace {

struct RacerRun {
    // Stays -1 when the pipe cannot be opened or the child did not exit normally, so it matches
    // none of the expected codes.
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output
};

RacerRun RunRacer(const std::string& args) {
    RacerRun run;
    // `args` reaches the shell as it is, so callers must quote their own paths.
    const std::string command = std::string("'") + RACER_BINARY + "' " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("racer_validate_" + name);
    // A failed ASSERT returns before the test's own cleanup, so leftovers are cleared here. The
    // directory itself is not created.
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace

TEST(ValidateCommandTest, ShippedContentPasses) {
    RacerRun run = RunRacer("validate");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].rfind("content OK: ", 0), 0u) << run.lines[0];
}

TEST(ValidateCommandTest, GivenDirectoryPassesWithSummary) {
    auto dir = FreshDir("ok");
    WriteFiles(dir, BaseFiles());
    RacerRun run = RunRacer("validate '" + dir.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0], "content OK: 6 assets, 0 templates, 3 scenes");
    std::filesystem::remove_all(dir);
}

TEST(ValidateCommandTest, HelpAndBadUsage) {
    RacerRun help = RunRacer("validate --help");
    EXPECT_EQ(help.exitCode, 0);
    ASSERT_FALSE(help.lines.empty());
    EXPECT_EQ(help.lines[0], "usage: racer validate [DIR]");
    EXPECT_EQ(RunRacer("validate --strict").exitCode, 2);
    EXPECT_EQ(RunRacer("validate a b").exitCode, 2);
}

TEST(ValidateCommandTest, MissingDirectoryFails) {
    RacerRun run = RunRacer("validate /nonexistent/racer/content");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0], "/nonexistent/racer/content: /: not a content directory");
}

class ValidateBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ValidateBrokenTest, ExitsOneWithOneLineNamingTheFile) {
    const BrokenCase& c = GetParam();
    auto dir = FreshDir(c.name);
    Files files = BaseFiles();
    // Replaces the base file at that path, or adds a new one if the base set has none.
    files[c.file] = c.text;
    WriteFiles(dir, files);
    RacerRun run = RunRacer("validate '" + dir.string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    // An empty pointer means the whole file and is printed as "/".
    const std::string prefix = (dir / c.file).generic_string() + ": " + (c.pointer.empty() ? "/" : c.pointer) + ": ";
    EXPECT_EQ(run.lines[0].rfind(prefix, 0), 0u) << run.lines[0];
    EXPECT_NE(run.lines[0].find(c.message), std::string::npos) << run.lines[0];
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Table, ValidateBrokenTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });
