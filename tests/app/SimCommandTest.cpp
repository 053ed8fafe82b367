/*
 * Exercises the sim command by two routes. Racer() starts the built binary through the shell and
 * collects its exit code and both output streams, while RunSimCommand is called in-process with
 * string streams where a test checks exact diagnostics. Race lines are matched by shape, because
 * their figures are not fixed here, and repeatability is checked by comparing two runs with each
 * other. Input logs and traces live in the temp directory under Scratch() names, and the test that
 * makes one removes it at its end.
 */
#include "app/SimCommand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/SimOptions.h"
#include "tests/support/TempContent.h"

using app::RunSimCommand;

namespace {

// Result of one run of the binary. The exit code starts at -1, which no normal exit can produce,
// so a run that never got that far cannot pass for success.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as written, which the byte-for-byte comparisons need. A file that
// cannot be opened reads as an empty string and raises no error.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The process id keeps test processes that run at the same time out of each other's files. Within
// one process the name alone tells files apart, so calls to Racer(), which reuses "stdout" and
// "stderr", have to follow one another.
std::filesystem::path Scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("racer-simcmd-" + std::to_string(::getpid()) + "-" + name);
}

/// Runs the racer binary with `args` (already shell-quoted where needed).
Outcome Racer(const std::string& args) {
    const auto out = Scratch("stdout"), err = Scratch("stderr");
    const std::string command =
        std::string("'") + RACER_BINARY + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    // system() returns once the shell has finished, so both redirected files are complete when
    // they are read below.
    const int status = std::system(command.c_str());
    Outcome o;
    // The status is a wait status and not the exit code itself: on Linux an exit code of 2 arrives
    // as 512, and WEXITSTATUS turns it back into 2.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Slurp(out);
    o.err = Slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return o;
}

// One race line without its newline, as getline returns it. The trailing groups are nested: first=
// and opponent= appear together or not at all, and lost-by= can only follow them. So `race 2:
// level=1 result=lost time=9.50 pickups=3 hits=1 first=ai opponent="X" lost-by=line` matches, but
// the same line without its first= and opponent= parts does not.
const std::regex kRaceLine(
    R"(race \d+: level=1 result=(won|lost) time=\d+\.\d\d pickups=\d+ hits=\d+( first=(none|player|ai) opponent="[^"]*"( lost-by=(line|obstacle))?)?)");
const std::regex kSummaryLine(
    R"(summary: races=\d+ wins=\d+ lost-obstacle=\d+ lost-line=\d+ timeouts=\d+ mean-time=\d+\.\d\d win-rate=\d+\.\d%)");

}  // namespace

TEST(SimCommandTest, FinishesALevelOneRaceAndPrintsItsResult) {
    const Outcome o = Racer("sim --level 1 --seed 1");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // regex_match has to consume the whole output, so a single race prints one line with its
    // newline and no summary after it.
    EXPECT_TRUE(std::regex_match(
        o.out,
        std::regex(
            R"(race 1: level=1 result=(won|lost) time=\d+\.\d\d pickups=\d+ hits=\d+( first=(none|player|ai) opponent="[^"]*"( lost-by=(line|obstacle))?)?\n)")))
        << o.out;
    EXPECT_EQ(o.err, "");
}

TEST(SimCommandTest, TheSameSeedGivesByteIdenticalLinesAndTraces) {
    // Each run gets a trace file of its own, so the second cannot overwrite the first before they
    // are compared.
    const auto traceA = Scratch("a.jsonl"), traceB = Scratch("b.jsonl");
    const Outcome a = Racer("sim --level 1 --seed 4 --races 3 --skill 0.7 --trace '" + traceA.string() + "'");
    const Outcome b = Racer("sim --level 1 --seed 4 --races 3 --skill 0.7 --trace '" + traceB.string() + "'");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    std::istringstream lines(a.out);
    int count = 0;
    std::string line;
    // The count is tested before getline runs. With the order reversed, the loop would read and
    // drop the fourth line, which is the summary checked next.
    for (; count < 3 && std::getline(lines, line); ++count) EXPECT_TRUE(std::regex_match(line, kRaceLine)) << line;
    EXPECT_EQ(count, 3);
    // More than one race closes with the summary line.
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_TRUE(std::regex_match(line, kSummaryLine)) << line;
    EXPECT_FALSE(std::getline(lines, line));
    const std::string ta = Slurp(traceA), tb = Slurp(traceB);
    // Two missing traces would both read as empty and compare equal, so this check gives the next
    // one its meaning.
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, tb);
    std::filesystem::remove(traceA);
    std::filesystem::remove(traceB);
}

TEST(SimCommandTest, StatsAddTheWallClockFiguresOnALineOfTheirOwn) {
    const Outcome o = Racer("sim --level 1 --stats");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The leading \n demands a line before the stats, and since `.` does not match a newline, both
    // figures must stand on the same stats line.
    EXPECT_TRUE(std::regex_search(
        o.out, std::regex(R"(\nstats: .* simulated s per wall s.*physics step [0-9.]+% of frame time\n$)")))
        << o.out;
}

TEST(SimCommandTest, BadFlagsAndFilesSayWhatIsWrongOnceWithTheExitCodeOfTheirKind) {
    const auto badLog = Scratch("bad.input");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the command opens the file. The unknown event is on the second line, hence the ":2:" in the
    // expected message.
    std::ofstream(badLog) << "0 down 0 10 10\n1 drag 0 20 20\n";
    const std::string content = RACER_CONTENT_DIR;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;  ///< the start of the one line on standard error
    };
    // Code 2 stands for a usage error and code 1 for a path that cannot be read, written or
    // understood. Level 99 is a well-formed number that fails against the build's scene list, and
    // it still counts as usage.
    const Case cases[] = {
        {{"--bogus"}, 2, "racer sim: unknown option --bogus (see 'racer sim --help')\n"},
        {{"--level"}, 2, "racer sim: --level: missing value (see 'racer sim --help')\n"},
        {{"--skill", "2"}, 2, "racer sim: --skill: expected a number in [0, 1], got '2' (see 'racer sim --help')\n"},
        {{"--level", "99"}, 2, "racer sim: --level: no level 99: the build's scene list has no scene \"Level99\""},
        {{"--input", "/nonexistent/run.input"},
         1,
         "racer sim: /nonexistent/run.input: cannot read: no such file or directory\n"},
        {{"--input", "/"}, 1, "racer sim: /: cannot read: is a directory\n"},
        {{"--input", badLog.string()}, 1, "racer sim: " + badLog.string() + ":2: unknown event \"drag\""},
        {{"--trace", "/nonexistent/dir/trace.jsonl"}, 1, "racer sim: /nonexistent/dir/trace.jsonl: cannot write: "},
        {{"--content", "/nonexistent/content"},
         1,
         "racer sim: /nonexistent/content: cannot read: no such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::ostringstream out, err;
        EXPECT_EQ(RunSimCommand(c.args, content, out, err), c.exitCode);
        const std::string said = err.str();
        // rfind with position 0 can only match at the start, so it gives 0 for a matching prefix
        // and npos otherwise. Rows may therefore leave off the tail of a message, such as the
        // system's reason after "cannot write: ".
        EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
        // Together with the prefix check, a single newline shows that the problem is reported once
        // and not repeated by an outer layer.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(out.str(), "");
    }
    std::filesystem::remove(badLog);
}

TEST(SimCommandTest, HelpComesFromTheParserInProcessAndFromTheBinary) {
    std::ostringstream out, err;
    // The content directory is a dummy name, so an exit code of 0 shows that help is answered
    // without needing any content.
    EXPECT_EQ(RunSimCommand({"--help"}, "unused", out, err), 0);
    EXPECT_EQ(out.str(), app::SimUsage());
    EXPECT_EQ(err.str(), "");
    const Outcome o = Racer("sim --help");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, app::SimUsage());
}

TEST(SimCommandTest, HelpListsEveryFlag) {
    const Outcome o = Racer("sim --help");
    EXPECT_EQ(o.exitCode, 0);
    // SimOptionsTest has the same list for the text from SimUsage(); a new flag belongs in both.
    for (const char* flag : {"--level", "--races", "--seed", "--skill", "--input", "--trace", "--stats", "--fps",
                             "--max-time", "--content", "--help"})
        EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
}

TEST(SimCommandTest, BrokenContentIsAFailureWithItsErrors) {
    sim_test::TempContent content("cmd-broken");
    content.Write("scenes/Level1.scene.json", R"({"format": 1, "name": "Level1", "objects": [{"tag": 5}]})");
    std::ostringstream out, err;
    // --content wins over the "unused" default, so the file named in the error comes from the
    // directory written above.
    EXPECT_EQ(app::RunSimCommand({"--content", content.Path()}, "unused", out, err), 1);
    EXPECT_NE(err.str().find("Level1.scene.json"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

TEST(SimCommandTest, AScriptedInputLogPlaysTheSameRaceEveryTime) {
    const auto log = Scratch("press.input");
    // The pointer's x goes from 360 to 361 between the two events. The line starting with # also
    // shows that a log may carry comments.
    std::ofstream(log)
        << "# press on the start screen, then a short drag to the right\n0 down 0 360 640\n30 move 0 361 640\n";
    const Outcome a = Racer("sim --input '" + log.string() + "'");
    const Outcome b = Racer("sim --input '" + log.string() + "'");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_TRUE(std::regex_match(
        a.out,
        std::regex(
            R"(race 1: level=1 result=(won|lost) time=\d+\.\d\d pickups=\d+ hits=\d+( first=(none|player|ai) opponent="[^"]*"( lost-by=(line|obstacle))?)?\n)")))
        << a.out;
    EXPECT_EQ(a.out, b.out);
    std::filesystem::remove(log);
}
