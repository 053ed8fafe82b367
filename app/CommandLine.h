#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

/// Exit codes of `racer` and every subcommand.
inline constexpr int kExitOk = 0;       ///< the command ran
inline constexpr int kExitFailure = 1;  ///< broken content, an unreadable file, a missing device: set-up failed
inline constexpr int kExitUsage = 2;    ///< the command line itself is wrong

/// The one line every help text ends with.
inline constexpr const char* kExitCodesFooter = "Exit codes: 0 ran, 1 broken content or set-up, 2 usage.";

/// 2 when the first diagnostic is a usage error, otherwise 1; failures are told apart by code only.
[[nodiscard]] int ExitCodeFor(const platform::Diagnostics& diagnostics);

/// Prints each diagnostic as "<command>: <where>: <message>", a usage error followed by "(see '<command> --help')",
/// and returns the exit code for them. `command` is "racer sim", "racer play", ...
int Report(std::string_view command, const platform::Diagnostics& diagnostics, std::ostream& err);

/// A command line in the house style: named "racer <command>", generated --help, the exit-code footer, a flag given
/// twice keeps its last value.
[[nodiscard]] std::unique_ptr<CLI::App> NewCommandLine(const std::string& name, const std::string& description);

/// Whether the parsed command line asks to run the command or only to show its help.
enum class ParseOutcome { Run, Help };

/// Parses `args` (without the program and command names) with `cli`; every problem CLI11 finds comes back as one
/// Usage diagnostic worded "unknown option --frob" or "--level: expected ..., got 'x'". Never throws.
[[nodiscard]] platform::Result<ParseOutcome> ParseCommandLine(CLI::App& cli, const std::vector<std::string>& args);

/// The generated help text of `cli`.
[[nodiscard]] std::string HelpText(const CLI::App& cli);

/// Flags whose values are checked while parsing; a bad value is refused as "--flag: expected <expected>, got 'x'".
CLI::Option* AddNumberFlag(CLI::App& cli, const std::string& flag, int& target, int lo, int hi,
                           const std::string& expected, const std::string& description);
CLI::Option* AddNumberFlag(CLI::App& cli, const std::string& flag, uint64_t& target, const std::string& expected,
                           const std::string& description);
CLI::Option* AddNumberFlag(CLI::App& cli, const std::string& flag, float& target, float lo, float hi,
                           const std::string& expected, const std::string& description);
/// A path flag: any non-empty text; whether it can be read is checked when the command runs.
CLI::Option* AddPathFlag(CLI::App& cli, const std::string& flag, std::string& target, const std::string& typeName,
                         const std::string& description);

}  // namespace app
