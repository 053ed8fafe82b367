#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "platform/core/StartupHook.h"
#include "platform/log/Logger.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The start-up hooks switch the engine's log off; its last line reaches the terminal only when the log was
    // asked for, so that a command's output stays its own.
    platform::Logger& log = platform::Logger::Instance();
    log.SetWriteToStderr(std::find(args.begin(), args.end(), "--log") != args.end());
    platform::RunStartupHooks();
    log.SetWriteToStderr(true);
#ifdef RACER_PAGE
    // The page always runs `play` (web/shell.html): the other commands stay out of its download.
    return app::RunRacer(app::PageCommandTable(), args, std::cout, std::cerr);
#else
    return app::RunRacer(args, std::cout, std::cerr);
#endif
}
