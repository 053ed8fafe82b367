/*
 * Gives the commands that run the game one shared pair of flags and the steps that act on them:
 * the endpoint is checked as text, the logger is switched on, and the host's notices are printed.
 */
#include "app/ReportingFlags.h"

#include <CLI/CLI.hpp>

#include "host/GameHost.h"
#include "platform/log/Logger.h"

namespace app {

void AddReportingFlags(CLI::App& cli, std::string& analyticsUrl, bool& log) {
    cli.add_option("--analytics-url", analyticsUrl,
                   "post analytics events to URL (http or https; default: $RACER_ANALYTICS_URL); without\n"
                   "one they stay queued beside the settings file ('racer analytics dump' lists them)")
        ->type_name("URL");
    cli.add_flag("--log", log, "keep the engine's log on (it is switched off at start-up)");
}

platform::Status CheckAnalyticsUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        if (url.rfind(prefix, 0) == 0 && url.size() > prefix.size() && url[prefix.size()] != '/' &&
            url.find_first_of(" \t\r\n") == std::string::npos)
            return {};
    }
    return platform::Fail(platform::ErrorCode::Usage, "--analytics-url",
                          "expected an http:// or https:// address, got '" + url + "'");
}

void ApplyLogFlag(bool log) {
    if (log) platform::Logger::Instance().SetEnabled(true);
}

void PrintNotices(const char* command, const GameHost& host, std::ostream& err) {
    if (platform::Logger::Instance().IsEnabled()) return;
    for (const std::string& line : host.Notices()) err << command << ": " << line << '\n';
}

}  // namespace app
