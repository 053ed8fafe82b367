/*
 * Checks a content directory from the command line and turns the outcome into an exit status.
 * RunValidate settles the arguments first, so a usage error returns before any content is loaded,
 * then runs the validator with stderr logging off. Problems go to stdout and their count to
 * stderr.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ContentCheck.h"
#include "platform/content/ContentValidator.h"
#include "platform/log/Logger.h"

namespace {

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: racer validate [DIR]\n\n"
                 "Loads every content file under DIR (default: %s) without starting the game and checks every\n"
                 "reference, type, field, operation and argument. Each problem is printed as\n"
                 "  FILE: /json/pointer: message\n"
                 "Exit status: 0 when the content is valid, 1 when there are problems, 2 for bad usage.\n\n"
                 "options:\n"
                 "  -h, --help   show this help\n",
                 app::DefaultContentDir().c_str());
}

int RunValidate(const std::vector<std::string>& args) {
    std::string dir;
    // Arguments are handled left to right and the first decisive one wins: '--help --bad' prints
    // the help and succeeds, while '--bad --help' is a usage error.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return app::kExitOk;
        }
        if (arg.starts_with("-")) {
            std::fprintf(stderr, "racer validate: unknown option '%s' (see 'racer validate --help')\n", arg.c_str());
            return app::kExitUsage;
        }
        if (!dir.empty()) {
            std::fprintf(stderr, "racer validate: only one content directory may be given (see 'racer validate --help')\n");
            return app::kExitUsage;
        }
        dir = arg;
    }
    if (dir.empty()) dir = app::DefaultContentDir();

    // Loading may log; the report below is the command's whole output.
    platform::Logger::Instance().SetWriteToStderr(false);
    const platform::content::ValidationReport report = platform::content::ValidateContentDirectory(dir);
    // Turned back on before the branches below, so both exits leave stderr logging enabled.
    platform::Logger::Instance().SetWriteToStderr(true);
    if (!report.Ok()) {
        // Keeping the count off stdout means piped output holds the problems alone.
        for (const auto& error : report.errors) std::printf("%s\n", error.ToString().c_str());
        std::fprintf(stderr, "racer validate: %zu problem(s)\n", report.errors.size());
        return app::kExitFailure;
    }
    std::printf("%s\n", report.Summary().c_str());
    return app::kExitOk;
}

const app::CommandRegistration kValidate{{"validate", "check every content file (scenes, templates, assets)", RunValidate}};

}  // namespace
