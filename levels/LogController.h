#pragma once
#include "platform/core/StartupHook.h"

namespace ZentroGame {

/// Quiets the engine at start-up: SetupLogging writes "Setting up logs" and then switches the engine's logger off
/// for the rest of the run. It runs once, as a start-up hook; nothing else calls it.
class LogController {
public:
    static constexpr const char* kSetupMessage = "Setting up logs";

private:
    static void SetupLogging();
    static const platform::StartupHook setupLoggingAtStartup;
};

}  // namespace ZentroGame
