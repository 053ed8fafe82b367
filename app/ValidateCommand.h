#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace app {

/// What `racer validate` was asked to check.
struct ValidateOptions {
    std::string contentDir;
    bool help = false;
};

/// Reads the arguments after `validate`: the content directory as `[DIR]` or `--content DIR` (not both);
/// `defaultContentDir` without either.
[[nodiscard]] platform::Result<ValidateOptions> ParseValidateOptions(const std::vector<std::string>& args,
                                                                     const std::string& defaultContentDir);

/// `racer validate`: prints every problem as "FILE: /json/pointer: message" to `out` and their count to `err`;
/// 0 when the content is valid, 1 when it has problems or cannot be read, 2 on a bad command line.
[[nodiscard]] int RunValidateCommand(const std::vector<std::string>& args, const std::string& defaultContentDir,
                                     std::ostream& out, std::ostream& err);

/// The level progression of a content folder that has one: at least one chapter, no empty chapter, only
/// `GameLevel`s, and level scene n at build position n for every level. Content without a progression passes.
[[nodiscard]] platform::Status CheckLevelProgression(const std::string& contentDir);

/// `racer validate` with the shipped content as default, on standard output and standard error.
[[nodiscard]] int RunValidate(const std::vector<std::string>& args);

}  // namespace app
