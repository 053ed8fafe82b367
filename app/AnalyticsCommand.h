#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// `racer analytics dump [--settings PATH | --queue FILE]`: prints every analytics event still waiting in the queue
/// beside the settings file (or in FILE), oldest first, one JSON object per line to `out`, and a summary line
/// (count, events dropped to stay within the bound, the file) to `err`. Never creates the file; a file that is not
/// a queue is an error naming it (1); a bad command line is 2.
[[nodiscard]] int RunAnalyticsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// `racer analytics` on standard output and standard error.
[[nodiscard]] int RunAnalytics(const std::vector<std::string>& args);

}  // namespace app
