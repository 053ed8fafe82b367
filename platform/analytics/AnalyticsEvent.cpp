/*
 * Turns an event into the JSON text that the queue stores, and supplies the session id and
 * wall-clock times that events carry.
 */
#include "platform/analytics/AnalyticsEvent.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace platform::analytics {

std::string EventToJson(const AnalyticsEvent& event) {
    // nlohmann::json keeps object keys sorted, so the text begins with "completed", not "id".
    nlohmann::json j = {
        {"id", event.id},       {"name", event.name},   {"level", event.level},      {"completed", event.completed},
        {"score", event.score}, {"time", event.timeMs}, {"session", event.sessionId}};
    if (!event.properties.empty()) j["properties"] = event.properties;
    // Replace, not throw, on bytes that are not UTF-8: a bad level name must not stop the report.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string MakeSessionId() {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    char buffer[48];
    // At most 16 hex digits, a dash, 8 more digits and the terminator: 26 bytes, so 48 never
    // truncate.
    std::snprintf(buffer, sizeof buffer, "%llx-%x", static_cast<unsigned long long>(micros),
                  static_cast<unsigned>(::getpid()));
    return buffer;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace platform::analytics
