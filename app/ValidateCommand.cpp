/*
 * Checks a content folder in two stages and reports what is wrong with it. The first stage
 * validates the files themselves; the second starts a host on the folder and compares its level
 * progression with the project's scene list. The second runs only when the first finds nothing.
 * Problems go to the output stream one per line, with a count on the error stream, and the exit
 * code tells the outcome.
 */
#include "app/ValidateCommand.h"

#include "host/GameHost.h"
#include "levels/LevelSystem.h"
#include "platform/content/ContentLoader.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/ReadablePath.h"
#include "platform/content/ContentValidator.h"
#include "platform/log/Logger.h"

namespace app {

namespace {

constexpr const char* kCommand = "racer validate";

// The two strings are bound by reference and must outlive the result; the default folder appears
// only in the help text and is not applied here.
std::unique_ptr<CLI::App> ValidateCommandLine(std::string& positional, std::string& flagged,
                                              const std::string& defaultContentDir) {
    auto cli = NewCommandLine(
        kCommand, "Loads every content file under DIR (default: " + defaultContentDir +
                      ") without starting the game\n"
                      "and checks every reference, type, field, operation and argument. Each problem is printed "
                      "as\n  FILE: /json/pointer: message");
    AddPathFlag(*cli, "DIR", positional, "", "content directory to check");
    AddPathFlag(*cli, "--content", flagged, "DIR", "the same, as a flag");
    return cli;
}

}  // namespace

platform::Result<ValidateOptions> ParseValidateOptions(const std::vector<std::string>& args,
                                                       const std::string& defaultContentDir) {
    // Two targets, so that `DIR` and `--content DIR` in one call can be told apart and refused,
    // even when both name the same folder.
    std::string positional, flagged;
    auto cli = ValidateCommandLine(positional, flagged, defaultContentDir);
    auto parsed = ParseCommandLine(*cli, args);
    if (!parsed) return parsed.Forward();
    if (!positional.empty() && !flagged.empty())
        return platform::Fail(platform::ErrorCode::Usage, "",
                              "give the content directory as DIR or --content, not both");
    ValidateOptions o;
    o.help = *parsed == ParseOutcome::Help;
    // At most one of the two is set here; with neither, the default applies.
    o.contentDir = !positional.empty() ? positional : !flagged.empty() ? flagged : defaultContentDir;
    return o;
}

platform::Status CheckLevelProgression(const std::string& contentDir) {
    GameHost::Options options;
    options.contentDir = contentDir;
    GameHost host(options);
    const ZentroGame::LevelSystem::LevelSystem* progression = host.Progression();
    if (!progression) return {};  // content without a campaign plays Level1 alone
    // A progression that fails its own check is returned as it is; its level count is used only
    // after it has passed.
    if (platform::Status check = progression->Check(); !check) return check;
    platform::Diagnostics errors;
    const std::string where = std::string("content/assets/") + GameHost::kProgressionAsset + ".asset.json";
    // Levels and build positions both count from 1 here: level 3 needs "Level3" at position 3.
    // Position 0 is left unchecked, and each mismatch is collected so that one run shows them all.
    for (int n = 1; n <= progression->TotalLevelCount(); ++n) {
        const std::string scene = "Level" + std::to_string(n);
        if (host.Loader().Project().BuildIndexOf(scene) != n)
            errors.push_back({platform::ErrorCode::ContentInvalid, "content/project.json#/scenes/" + std::to_string(n),
                              "expected \"" + scene + "\" at build position " + std::to_string(n) + " for level " +
                                  std::to_string(n) + " of " + where});
    }
    if (errors.empty()) return {};
    return platform::Fail(std::move(errors));
}

int RunValidateCommand(const std::vector<std::string>& args, const std::string& defaultContentDir, std::ostream& out,
                       std::ostream& err) {
    const platform::Result<ValidateOptions> parsed = ParseValidateOptions(args, defaultContentDir);
    if (!parsed) return Report(kCommand, parsed.Errors(), err);
    if (parsed->help) {
        // Parsing kept its command-line object to itself, so the help is built from a new one.
        std::string positional, flagged;
        out << HelpText(*ValidateCommandLine(positional, flagged, defaultContentDir));
        return kExitOk;
    }
    const std::string& dir = parsed->contentDir;
    if (auto readable = CheckReadableDirectory(dir); !readable) return Report(kCommand, readable.Errors(), err);

    // Loading may log; the report below is the command's whole output.
    platform::Logger::Instance().SetWriteToStderr(false);
    const platform::content::ValidationReport report = platform::content::ValidateContentDirectory(dir);
    platform::Logger::Instance().SetWriteToStderr(true);
    if (!report.Ok()) {
        for (const auto& error : report.errors) out << error.ToString() << '\n';
        err << kCommand << ": " << report.errors.size() << " problem(s)\n";
        return kExitFailure;
    }
    // Comes second because it builds a GameHost on the content, which should have passed
    // validation by then.
    if (const platform::Status campaign = CheckLevelProgression(dir); !campaign) {
        for (const auto& error : campaign.Errors()) out << error.ToString() << '\n';
        err << kCommand << ": " << campaign.Errors().size() << " problem(s)\n";
        return kExitFailure;
    }
    out << report.Summary() << '\n';
    return kExitOk;
}

int RunValidate(const std::vector<std::string>& args) {
    return RunValidateCommand(args, DefaultContentDir(), std::cout, std::cerr);
}

}  // namespace app
