#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// `racer sim`: parses the arguments after the command name, runs the races and prints their lines to `out` and
/// problems to `err`. Returns 0 when the races ran, 1 when content, files or race set-up failed, 2 on a bad command
/// line. `defaultContentDir` is the content folder used without `--content`.
[[nodiscard]] int RunSimCommand(const std::vector<std::string>& args, const std::string& defaultContentDir,
                                std::ostream& out, std::ostream& err);

/// `racer sim` with the shipped content, on standard output and standard error.
[[nodiscard]] int RunSim(const std::vector<std::string>& args);

}  // namespace app
