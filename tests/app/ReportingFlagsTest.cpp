/*
 * Checks the two reporting flags, --analytics-url and --log, from parsing up to the behaviour of
 * the built program. The tests start with the address check alone, go on to both option parsers,
 * then run the sim command in this process with its output in string streams, and last start the
 * real binary through a shell. The logger is one object shared by the whole process, so the test
 * that switches it must put it back.
 */
#include "app/ReportingFlags.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/PlayOptions.h"
#include "app/SimCommand.h"
#include "app/SimOptions.h"
#include "platform/core/StartupHook.h"
#include "platform/log/Logger.h"

namespace fs = std::filesystem;

namespace {

/// Puts the process-wide logger back as it was, so other tests in this process keep their log.
struct LoggerRestore {
    // Read when the object is constructed, so it has to be declared before the test first changes
    // the logger.
    bool wasEnabled = platform::Logger::Instance().IsEnabled();
    ~LoggerRestore() { platform::Logger::Instance().SetEnabled(wasEnabled); }
};

struct UrlCase {
    std::string url;
    bool accepted;
};

}  // namespace

TEST(ReportingFlagsTest, OnlyHttpAndHttpsAddressesWithAHostAreEndpoints) {
    const std::vector<UrlCase> cases{
        {"http://127.0.0.1:8080/events", true},
        {"https://collect.example/v1", true},
        {"http://host", true},
        {"", false},
        {"ftp://host/x", false},
        {"http://", false},
        {"http:///path", false},
        {"collect.example/v1", false},
        {"http://a b/c", false},
        {"HTTP://host", false},
    };
    for (const UrlCase& c : cases) {
        const platform::Status checked = app::CheckAnalyticsUrl(c.url);
        EXPECT_EQ(checked.Ok(), c.accepted) << "'" << c.url << "'";
        if (!checked) {
            // The diagnostic carries the flag's name apart from its message, and the message
            // repeats the refused address.
            EXPECT_EQ(checked.Errors().front().where, "--analytics-url");
            EXPECT_NE(checked.Errors().front().message.find(c.url), std::string::npos);
        }
    }
}

TEST(ReportingFlagsTest, PlayAndSimTakeTheEndpointAndTheLogSwitch) {
    // The same list goes to both parsers, so the sim and play commands cannot drift apart on these
    // flags unnoticed.
    const std::vector<std::string> args{"--analytics-url", "http://127.0.0.1:9/e", "--log"};
    auto sim = app::ParseSimOptions(args, "content");
    ASSERT_TRUE(sim.Ok()) << platform::FormatDiagnostics(sim.Errors());
    EXPECT_EQ(sim->analyticsUrl, std::optional<std::string>("http://127.0.0.1:9/e"));
    EXPECT_TRUE(sim->log);
    auto play = app::ParsePlayOptions(args, "content");
    ASSERT_TRUE(play.Ok()) << platform::FormatDiagnostics(play.Errors());
    EXPECT_EQ(play->analyticsUrl, std::optional<std::string>("http://127.0.0.1:9/e"));
    EXPECT_TRUE(play->log);

    auto plainSim = app::ParseSimOptions({}, "content");
    ASSERT_TRUE(plainSim.Ok());
    EXPECT_FALSE(plainSim->analyticsUrl.has_value());
    EXPECT_FALSE(plainSim->log);

    const auto badSim = app::ParseSimOptions({"--analytics-url", "mailto:x"}, "content");
    ASSERT_FALSE(badSim.Ok());
    EXPECT_EQ(badSim.Code(), platform::ErrorCode::Usage);
    const auto badPlay = app::ParsePlayOptions({"--analytics-url", "mailto:x"}, "content");
    ASSERT_FALSE(badPlay.Ok());
    EXPECT_EQ(badPlay.Code(), platform::ErrorCode::Usage);
}

TEST(ReportingFlagsTest, TheCommandLineStillSpeaksAfterStartUpSwitchedTheLoggerOff) {
    LoggerRestore restore;
    // Switched on first, so that finding it off after the hooks proves that they did it. Stderr is
    // captured meanwhile to keep what they log out of the test output.
    platform::Logger::Instance().SetEnabled(true);
    testing::internal::CaptureStderr();
    platform::RunStartupHooks();
    (void)testing::internal::GetCapturedStderr();
    ASSERT_FALSE(platform::Logger::Instance().IsEnabled());

    std::ostringstream out, err;
    // Exit code 2 marks a refused command line. The message arrives in the `err` stream although
    // the logger is off, so it does not depend on the logger.
    EXPECT_EQ(app::RunSimCommand({"--frob"}, RACER_CONTENT_DIR, out, err), 2);
    EXPECT_NE(err.str().find("unknown option --frob"), std::string::npos) << err.str();

    // A damaged settings file is recovered, and the command line says so itself.
    const fs::path dir = fs::temp_directory_path() / ("racer-reporting-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string store = (dir / "settings.db").string();
    // Arbitrary text in place of a settings file makes opening the store fail, while the campaign
    // must still finish with exit code 0.
    std::ofstream(store, std::ios::binary) << "not a settings file at all";
    std::ostringstream campaignOut, campaignErr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunSimCommand({"--campaign", "1", "--store", store, "--analytics-url", "http://127.0.0.1:1/x"},
                                 RACER_CONTENT_DIR, campaignOut, campaignErr),
              0);
    const std::string engineLog = testing::internal::GetCapturedStderr();
    // Two channels are told apart here: the process's stderr, captured above, must be empty, while
    // the warning about the settings file must be in the stream passed to the command.
    EXPECT_EQ(engineLog, "") << "the engine's logger stays quiet";
    EXPECT_NE(campaignErr.str().find("racer sim: Settings file"), std::string::npos) << campaignErr.str();
    EXPECT_NE(campaignErr.str().find("unusable"), std::string::npos) << campaignErr.str();
    EXPECT_NE(campaignOut.str().find("race 1:"), std::string::npos);

    // --log turns the engine's logger back on for the command.
    std::ostringstream logOut, logErr;
    testing::internal::CaptureStderr();
    // The valid --log comes before the bad flag, so the logger staying off shows that the switch
    // takes effect only once the whole line has been accepted.
    EXPECT_EQ(app::RunSimCommand({"--log", "--frob"}, RACER_CONTENT_DIR, logOut, logErr), 2);
    (void)testing::internal::GetCapturedStderr();
    EXPECT_FALSE(platform::Logger::Instance().IsEnabled()) << "a refused command line changes nothing";
    EXPECT_EQ(app::RunSimCommand({"--log", "--help"}, RACER_CONTENT_DIR, logOut, logErr), 0);
    EXPECT_TRUE(platform::Logger::Instance().IsEnabled());
    fs::remove_all(dir);
}

namespace {

/// Everything the real program writes to both streams.
std::string RunProgram(const std::string& arguments) {
    // Runs the binary through the shell, with stderr merged into the pipe so that the order of log
    // and usage lines can be checked. If the pipe cannot be opened the result is empty.
    std::string output;
    FILE* pipe = ::popen((std::string(RACER_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

}  // namespace

TEST(ReportingFlagsTest, TheStartUpLineOfTheEngineLogShowsOnlyWhenTheLogIsAskedFor) {
    const std::string quiet = RunProgram("sim --help");
    EXPECT_EQ(quiet.find("Setting up logs"), std::string::npos) << quiet;
    // Also proves that the program ran, because empty output would pass the check above.
    EXPECT_NE(quiet.find("usage: racer sim"), std::string::npos);
    const std::string logged = RunProgram("sim --log --help");
    // Index 0 means the log line comes before everything else, the usage text included.
    EXPECT_EQ(logged.rfind("[info] Setting up logs\n", 0), 0u) << logged;
}
