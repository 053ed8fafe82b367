/*
 * Checks that logging is set up by a startup hook that writes one line and then turns the
 * process-wide logger off. The first test looks the hook up by name; the second runs the startup
 * hooks and watches both a log capture and stderr.
 */
#include "levels/LogController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/StartupHook.h"
#include "platform/log/Logger.h"

namespace {

/// Puts the process-wide logger back as it was, so other tests in this process keep their log.
struct LoggerRestore {
    // Read when the object is built, so it has to be declared before the test changes the logger.
    bool wasEnabled = platform::Logger::Instance().IsEnabled();
    ~LoggerRestore() { platform::Logger::Instance().SetEnabled(wasEnabled); }
};

}  // namespace

TEST(LogControllerTest, SetupLoggingIsAStartupHookOfTheEngine) {
    const std::vector<std::string> hooks = platform::StartupHookNames();
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "LogController.SetupLogging"), 1);
}

TEST(LogControllerTest, StartUpWritesOneLineAndThenTheLoggerDropsEverySeverity) {
    LoggerRestore restore;
    platform::Logger& logger = platform::Logger::Instance();
    logger.SetEnabled(true);
    platform::LogCapture capture;
    testing::internal::CaptureStderr();
    platform::RunStartupHooks();
    const std::string startup = testing::internal::GetCapturedStderr();

    // The run is not limited to the logging hook, so a log line from another startup hook would
    // break this count as well.
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, platform::LogLevel::Info);
    EXPECT_EQ(capture.Entries()[0].message, "Setting up logs");
    EXPECT_NE(startup.find("Setting up logs"), std::string::npos);
    EXPECT_FALSE(logger.IsEnabled());

    testing::internal::CaptureStderr();
    logger.Info("an information line");
    logger.Warning("a warning");
    logger.Error("an error");
    const std::string after = testing::internal::GetCapturedStderr();
    EXPECT_EQ(after, "");
    EXPECT_EQ(capture.Entries().size(), 1u) << "no line reaches any receiver once logging is off";
}
