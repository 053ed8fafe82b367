#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// `racer balance`: races every level of the progression M times at each skill, headless, and writes the win rate
/// per level and skill as CSV and as a PNG chart; prints a table per chapter and progress on stderr.
[[nodiscard]] int RunBalanceCommand(const std::vector<std::string>& args, const std::string& defaultContentDir,
                                    std::ostream& out, std::ostream& err);
[[nodiscard]] int RunBalance(const std::vector<std::string>& args);

}  // namespace app
