#include "app/PlayCommand.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/ContentCheck.h"
#include "app/PlayOptions.h"
#include "app/ReadablePath.h"
#include "app/ReportingFlags.h"
#include "app/WindowedRun.h"

#ifdef RACER_HAS_WINDOW
#include "platform/window/GlfwWindow.h"
#endif

namespace app {

int RunPlay(const std::vector<std::string>& args) { return RunPlay(args, CommandTable()); }

int RunPlay(const std::vector<std::string>& args, const std::vector<Command>& commands) {
    constexpr const char* kCommand = "racer play";
    const platform::Result<PlayOptions> parsed = ParsePlayOptions(args, DefaultContentDir());
    if (!parsed) return Report(kCommand, parsed.Errors(), std::cerr);
    const PlayOptions& options = *parsed;
    ApplyLogFlag(options.log);
    if (options.help) {
        std::cout << PlayUsage();
        return kExitOk;
    }
    // Everything that can be checked without a window is, so a mistake never opens one.
    if (auto readable = CheckReadableDirectory(options.contentDir); !readable)
        return Report(kCommand, readable.Errors(), std::cerr);
    if (!EnsureValidContent(options.contentDir)) return kExitFailure;
    if (options.level > 0)
        if (auto listed = CheckLevelListed(options.contentDir, options.level); !listed)
            return Report(kCommand, listed.Errors(), std::cerr);
    if (!options.scene.empty())
        if (auto named = CheckSceneNamed(options.contentDir, options.scene); !named)
            return Report(kCommand, named.Errors(), std::cerr);
#ifdef RACER_HAS_WINDOW
    const bool canDraw = platform::GlfwWindow::DisplayNamed();
    const char* why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
#else
    const bool canDraw = false;
    const char* why = "this build has no window support";
#endif
    if (!canDraw && !options.screenshot.empty()) {
        // A requested picture that cannot be made is an error, not a headless success.
        return Report(
            kCommand,
            platform::Fail(platform::ErrorCode::Unavailable, "", std::string(why) + ", so no screenshot can be taken")
                .diagnostics,
            std::cerr);
    }
    if (!canDraw && !options.recordPath.empty()) {
        // Headless races are not a person's play: a recording asked for is an error, not a silent autopilot run.
        return Report(kCommand,
                      platform::Fail(platform::ErrorCode::Unavailable, "",
                                     std::string(why) + ", so no race can be played and recorded")
                          .diagnostics,
                      std::cerr);
    }
    if (!canDraw && !options.scene.empty()) {
        // A scene of its own is no race: there is nothing headless to run instead.
        return Report(kCommand,
                      platform::Fail(platform::ErrorCode::Unavailable, "--scene",
                                     std::string(why) + ", so the scene \"" + options.scene + "\" cannot be shown")
                          .diagnostics,
                      std::cerr);
    }
    if (!canDraw) return FallBackToSim(options, why, commands);
    return RunWindowed(options, commands);
}

}  // namespace app
