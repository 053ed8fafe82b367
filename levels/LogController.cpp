/*
 * Hooks into start-up through a static object, writes one log line and then turns the logger off,
 * in that order so the line still gets out.
 */
#include "levels/LogController.h"

#include "platform/log/Logger.h"

namespace ZentroGame {

const platform::StartupHook LogController::setupLoggingAtStartup("LogController.SetupLogging",
                                                                 &LogController::SetupLogging);

void LogController::SetupLogging() {
    platform::Logger& logger = platform::Logger::Instance();
    logger.Info(kSetupMessage);
    logger.SetEnabled(false);
}

}  // namespace ZentroGame
