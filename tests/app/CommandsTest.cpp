/*
 * Runs the racer command line inside the test process and compares its exit code, output and error
 * text. Racer hands an argument list to RunRacer with the full command table or the page's smaller
 * one and gathers everything written. Several tests walk the table instead of naming commands, so
 * a command added there is held to the same help and error wording. The test that depends on the
 * display variables removes them through UnsetVariable for its own scope.
 */
#include "app/Commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RacerRun {
    int exitCode;
    std::string out;
    std::string err;  ///< the command's own standard error and RunRacer's `err` together
};

// `args` starts after the program name. Text can reach the caller through the two streams or
// through the process's own stdout and stderr, so both ways are collected. The stream text is put
// first, which means the order between the two ways is not kept.
RacerRun Racer(const std::vector<std::string>& args, const std::vector<app::Command>& commands = app::CommandTable()) {
    std::ostringstream out, err;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = app::RunRacer(commands, args, out, err);
    // Fetching the text also ends the capture, which must happen before the next call can start
    // one.
    const std::string stdoutText = testing::internal::GetCapturedStdout();
    const std::string stderrText = testing::internal::GetCapturedStderr();
    return {code, out.str() + stdoutText, err.str() + stderrText};
}

/// Unsets a variable for the test's scope and puts it back after.
class UnsetVariable {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; a string literal
    // does.
    explicit UnsetVariable(const char* name) : name_(name) {
        // The value is copied into a string before the variable is removed, because the pointer
        // from getenv may not stay valid after that.
        if (const char* value = std::getenv(name)) saved_ = value;
        ::unsetenv(name);
    }
    ~UnsetVariable() {
        // A variable that was not set to begin with has nothing saved and stays unset, which is
        // different from being set to an empty string.
        if (saved_) ::setenv(name_, saved_->c_str(), 1);
    }
    // A copy would restore the variable a second time, possibly while the other object's scope
    // still needs it unset.
    UnsetVariable(const UnsetVariable&) = delete;
    UnsetVariable& operator=(const UnsetVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace

TEST(CommandsTest, HelpListsEveryCommandWithItsSummaryAndTheExitCodes) {
    const RacerRun run = Racer({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(run.out.rfind("usage: racer [options] [COMMAND]\n", 0), 0u) << run.out;
    for (const app::Command& c : app::CommandTable()) {
        EXPECT_NE(run.out.find(c.name), std::string::npos) << c.name;
        EXPECT_NE(run.out.find(c.summary), std::string::npos) << c.summary;
    }
    EXPECT_NE(run.out.find("Exit codes: 0 ran, 1 broken content or set-up, 2 usage."), std::string::npos);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Racer({"-h"}).out, run.out);
}

TEST(CommandsTest, ABareRacerRunsPlayWhereverTheTableListsIt) { EXPECT_EQ(app::DefaultCommand().name, "play"); }

TEST(CommandsTest, VersionPrintsTheVersion) {
    const RacerRun run = Racer({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("racer ") + RACER_VERSION + "\n");
}

TEST(CommandsTest, AnUnknownFlagOrCommandBeforeAnyCommandIsAUsageErrorNotPlay) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // A flag or word that is refused here must not fall through to the default command, and a
    // valid name later on the line, as in "frob sim", doesn't rescue it.
    const Case cases[] = {
        {{"--frob"}, "racer: unknown option --frob (see 'racer --help')\n"},
        {{"--autopilot"}, "racer: unknown option --autopilot (see 'racer --help')\n"},
        {{"frob"}, "racer: unknown command 'frob' (see 'racer --help')\n"},
        {{"frob", "sim"}, "racer: unknown command 'frob' (see 'racer --help')\n"},
    };
    for (const Case& c : cases) {
        const RacerRun run = Racer(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_EQ(run.err, c.says);
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandsTest, EveryCommandRefusesABadFlagOnOneLineInOneStyle) {
    for (const app::Command& c : app::CommandTable()) {
        const RacerRun run = Racer({c.name, "--frob"});
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_EQ(run.err, "racer " + c.name + ": unknown option --frob (see 'racer " + c.name + " --help')\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandsTest, EveryCommandHasAGeneratedHelpWithTheExitCodes) {
    for (const app::Command& c : app::CommandTable()) {
        const RacerRun run = Racer({c.name, "--help"});
        EXPECT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(run.out.rfind("usage: racer " + c.name + " [options]", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("Exit codes: 0 ran, 1 broken content or set-up, 2 usage."), std::string::npos) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
    }
}

TEST(CommandsTest, TheCommandGetsTheArgumentsAfterItsName) {
    // RunRacer must strip "validate" and pass on only the rest, or the command would see its own
    // name as an argument.
    const RacerRun run = Racer({"validate", "--content", RACER_CONTENT_DIR});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("content OK: ", 0), 0u) << run.out;
}

TEST(CommandsTest, ThePageRacerHasPlayAloneAndRefusesTheOtherCommandsAsUnknown) {
    ASSERT_EQ(app::PageCommandTable().size(), 1u);
    EXPECT_EQ(app::DefaultCommand(app::PageCommandTable()).name, "play");
    for (const app::Command& c : app::CommandTable()) {
        if (c.name == "play") continue;
        const RacerRun run = Racer({c.name}, app::PageCommandTable());
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_EQ(run.err, "racer: unknown command '" + c.name + "' (see 'racer --help')\n");
    }
}

TEST(CommandsTest, ThePageRacersPlayTakesTheSameFlagsAndHelpAsTheFullRacers) {
    // The two tables are compared with each other and not with fixed text, so play's flags may
    // change as long as both builds change together. The cases cover the help, an unknown flag and
    // option values, one of them after a valid flag.
    const std::vector<std::vector<std::string>> cases = {
        {"play", "--help"}, {"play", "--frob"}, {"play", "--level", "0"}, {"play", "--fixed-step", "--width", "x"}};
    for (const std::vector<std::string>& args : cases) {
        const RacerRun page = Racer(args, app::PageCommandTable());
        const RacerRun full = Racer(args);
        EXPECT_EQ(page.exitCode, full.exitCode) << args.back();
        EXPECT_EQ(page.out, full.out) << args.back();
        EXPECT_EQ(page.err, full.err) << args.back();
    }
}

TEST(CommandsTest, WithoutADisplayThePageRacersPlaySaysItHasNoHeadlessRunner) {
    // Both variables have to go, since either one alone could point to a display.
    const UnsetVariable x11("DISPLAY");
    const UnsetVariable wayland("WAYLAND_DISPLAY");
    const RacerRun run = Racer({"play", "--content", RACER_CONTENT_DIR, "--level", "1"}, app::PageCommandTable());
    // Having nothing to do is not an error: the exit code is 0 and the reason goes to the error
    // text.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("racer play: no display (DISPLAY and WAYLAND_DISPLAY are unset), and this build has no "
                           "headless runner ('racer sim'); nothing to do\n"),
              std::string::npos)
        << run.err;
    // No race result may be printed, as no race was run.
    EXPECT_EQ(run.out.find("race 1:"), std::string::npos) << run.out;
}
